// The Windows resources of the executables, read as Windows reads them: the icon MAINICON in its
// four sizes, the version resource, and the window program's manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs three checks against each executable in kExecutables, using the resource data in the built
// file and never running the program. SetUp maps the file as data and TearDown releases it. The
// icon and manifest tests go through that mapping, while the version test reads the file again by
// its path. HasManifest decides which way the manifest test goes.
struct Executable {
    const char *Name;
    const char *Path;
    bool HasManifest;
};

const Executable kExecutables[] = {
    {"tiltwriter_render", RENDER_EXE, false},
    {"window_program", WINDOW_PROGRAM_EXE, true},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Executable &e, std::ostream *os) { *os << e.Name; }

class Resources : public ::testing::TestWithParam<Executable> {
protected:
    void SetUp() override {
        module_ = LoadLibraryExA(GetParam().Path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << GetParam().Path;
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp has failed, so the handle may still be
        // null here.
        if (module_ != nullptr) FreeLibrary(module_);
    }
    // Copies the resource out, so the result does not depend on the mapping. A resource that is
    // not found gives an empty string, which the manifest test relies on.
    std::string Bytes(LPCSTR name, LPCSTR type) const {
        HRSRC found = FindResourceA(module_, name, type);
        if (found == nullptr) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const char *data = static_cast<const char *>(LockResource(loaded));
        return data == nullptr ? std::string() : std::string(data, SizeofResource(module_, found));
    }
    HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
// Two-byte packing keeps an entry at 14 bytes, as stored in the resource; default alignment would
// pad it to 16 and shift every entry after the first.
struct GroupIconEntry {
    BYTE Width, Height, Colours, Reserved;
    WORD Planes, BitCount;
    DWORD Bytes;
    WORD Id;
};
#pragma pack(pop)

TEST_P(Resources, MainIconHolds16_32_48And256PixelImagesThatWindowsLoads) {
    const std::string group = Bytes("MAINICON", MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u);
    const WORD count = *reinterpret_cast<const WORD *>(group.data() + 4);
    ASSERT_EQ(count, 4);
    // A header of 6 bytes and 4 entries of 14 make 62 bytes, so the loop below stays inside the
    // group.
    ASSERT_EQ(group.size(), 6 + count * sizeof(GroupIconEntry));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        const auto *entry = reinterpret_cast<const GroupIconEntry *>(group.data() + 6 + i * sizeof(GroupIconEntry));
        // The width is one byte and cannot hold 256, so 0 stands for it.
        sizes.push_back(entry->Width == 0 ? 256 : entry->Width);
        EXPECT_EQ(entry->BitCount, 32);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
    for (int size : {16, 32, 48, 256}) {
        HICON icon = static_cast<HICON>(LoadImageA(module_, "MAINICON", IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size << " pixels";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
        // GetIconInfo makes new bitmaps that the caller must delete, and the icon was loaded
        // without LR_SHARED, so it must be destroyed too.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST_P(Resources, VersionNamesTheProductItsVersionAndADescription) {
    const DWORD size = GetFileVersionInfoSizeA(GetParam().Path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(GetParam().Path, 0, size, block.data()));
    // Looks up one string in the block; a missing entry gives an empty string, so the comparison
    // fails instead of reading a null pointer.
    auto value = [&](const char *name) {
        char *text = nullptr;
        UINT length = 0;
        const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void **>(&text), &length) || text == nullptr)
            return std::string();
        return std::string(text);
    };
    EXPECT_EQ(value("ProductName"), "Tiltwriter");
    EXPECT_EQ(value("ProductVersion"), "1.0.0");
    EXPECT_EQ(value("FileVersion"), "1.0.0");
    EXPECT_FALSE(value("FileDescription").empty());
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
    // The high word is the major number and the low word the minor, so 0x00010000 is 1.0.
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(0x00010000));
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD(0));
}

TEST_P(Resources, TheWindowProgramAsksForCommonControls6AndPerMonitorDensity) {
    const std::string manifest = Bytes(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)); // RT_MANIFEST
    if (!GetParam().HasManifest) {
        EXPECT_TRUE(manifest.empty());
        return;
    }
    // The searches match exact text, so reordering or respacing these attributes in the manifest
    // fails the test.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

// Test names may hold only letters, digits and underscores, so each Name must too.
INSTANTIATE_TEST_SUITE_P(Executables, Resources, ::testing::ValuesIn(kExecutables),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
