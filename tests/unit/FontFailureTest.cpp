// A press when the fonts fail: with no face at all, or only broken font files, it raises an
// Exception that says what is missing and which package provides it, and leaves the picture as it
// was; with the Kai face missing or broken but another TrueType face there, it draws with that
// one; and a face that failed to open is tried again at the next press.
#include "PixelProbe.h"
#include "Press.h"

#include "TestPlatform.h"
#include "graphics/FontMatcher.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "runtime/Exception.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tw::test::TestPlatform;

const char *const Kai = "/usr/share/fonts/truetype/arphic/ukai.ttc";
const char *const DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A font set-up of a test's own: copies of font files in a directory of its own, the only fonts
// of a fontconfig configuration of its own, so that a test can break or hide them.
class FontSetUp {
public:
    explicit FontSetUp(const std::vector<const char *> &files) {
        static int count = 0;
        dir_ = fs::temp_directory_path() / ("tiltwriter-fonts-" + std::to_string(getpid()) + "-" + std::to_string(++count));
        fs::create_directories(dir_);
        FcConfig *config = FcConfigCreate();
        for (const char *file : files) {
            const fs::path copy = dir_ / fs::path(file).filename();
            fs::copy_file(file, copy);
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(copy.c_str()));
        }
        fonts_ = tw::AdoptFontConfiguration(config);
    }
    ~FontSetUp() { fs::remove_all(dir_); }

    tw::FontConfiguration Fonts() const { return fonts_; }
    fs::path File(const char *original) const { return dir_ / fs::path(original).filename(); }
    // What is left of the file is not a font, as after a broken download or a full disk.
    void Break(const char *original) const { std::ofstream(File(original), std::ios::trunc) << "not a font"; }
    void Hide(const char *original) const { fs::rename(File(original), File(original).string() + ".away"); }
    void Restore(const char *original) const { fs::rename(File(original).string() + ".away", File(original)); }

private:
    fs::path dir_;
    tw::FontConfiguration fonts_;
};

// A surface with a picture of its own, all yellow, for a press in black on white.
struct Surface {
    Surface() {
        bitmap.SetSize(413, 413);
        bitmap.Canvas->Brush->Color = clYellow;
        bitmap.Canvas->FillRect(Rect(0, 0, 413, 413));
        before = PixelsOf(bitmap);
    }
    std::size_t Ink() const { return InkedPixels(bitmap, 0xFFFFFF, 0, 206, 206).size(); }
    bool Unchanged() const { return PixelsOf(bitmap) == before; }
    TBitmap bitmap;
    std::vector<std::uint32_t> before;
};

// The message of the press's error, or "" when it drew.
std::string PressError(Surface &surface) {
    try {
        Press(surface.bitmap, 0, clBlack, clWhite);
    } catch (const ::Exception &e) {
        return e.Message;
    }
    return "";
}

struct FontCase {
    const char *Name;
    std::vector<const char *> Files;
    std::function<void(const FontSetUp &)> Spoil;
    bool Draws;
    std::vector<std::string> Says; // parts of the message when it does not draw
};

void PrintTo(const FontCase &c, std::ostream *os) {
    *os << c.Name << " (" << c.Files.size() << " font files, " << (c.Draws ? "draws" : "does not draw") << ")";
}

const FontCase FontCases[] = {
    {"no_fonts", {}, [](const FontSetUp &) {}, false,
     {"No TrueType font can draw the text: neither \xBC\xD0\xB7\xA2\xC5\xE9 nor any other TrueType font is installed. ",
      "The package fonts-arphic-ukai (or fonts-arphic-bkai00mp) provides the Kai face."}},
    {"broken_kai_file", {Kai}, [](const FontSetUp &f) { f.Break(Kai); }, false,
     {"or the font files cannot be read (", "ukai.ttc)", "fonts-arphic-ukai"}},
    {"kai_missing_another_truetype_face_there", {DejaVu}, [](const FontSetUp &) {}, true, {}},
    {"broken_kai_another_truetype_face_there", {Kai, DejaVu}, [](const FontSetUp &f) { f.Break(Kai); }, true, {}},
    {"kai_there", {Kai}, [](const FontSetUp &) {}, true, {}},
};

class FontFailureTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontFailureTest, APressDrawsOrSaysWhatIsMissingAndLeavesThePicture) {
    const FontCase &c = GetParam();
    FontSetUp fonts(c.Files);
    c.Spoil(fonts);
    TestPlatform platform([&](tw::PlatformSettings &s) { s.Fonts = fonts.Fonts(); });
    Surface surface;
    const std::string error = PressError(surface);
    if (c.Draws) {
        EXPECT_EQ(error, "");
        EXPECT_GT(surface.Ink(), 300u) << "the string is drawn";
    } else {
        for (const std::string &part : c.Says) EXPECT_NE(error.find(part), std::string::npos) << "\"" << error << "\" lacks \"" << part << "\"";
        EXPECT_TRUE(surface.Unchanged()) << "the failed press changed the picture";
        EXPECT_EQ(PressError(surface), error) << "every press says it, not only the first";
    }
}

INSTANTIATE_TEST_SUITE_P(SetUps, FontFailureTest, ::testing::ValuesIn(FontCases),
                         [](const ::testing::TestParamInfo<FontCase> &info) { return std::string(info.param.Name); });

TEST(FontRetryTest, AFaceThatFailedToOpenIsTriedAgainAtTheNextPress) {
    FontSetUp fonts({Kai});
    TestPlatform platform([&](tw::PlatformSettings &s) { s.Fonts = fonts.Fonts(); });
    fonts.Hide(Kai); // for a moment, as while its package is upgraded
    Surface surface;
    EXPECT_NE(PressError(surface), "");
    EXPECT_TRUE(surface.Unchanged());
    fonts.Restore(Kai);
    EXPECT_EQ(PressError(surface), "") << "the face is tried again";
    EXPECT_GT(surface.Ink(), 300u);
}

TEST(FontRetryTest, AKaiFaceThatFailedIsTheFaceAgainOnceItOpens) {
    FontSetUp fonts({Kai, DejaVu});
    TestPlatform platform([&](tw::PlatformSettings &s) { s.Fonts = fonts.Fonts(); });
    Surface kai;
    ASSERT_EQ(PressError(kai), "");
    fonts.Hide(Kai);
    tw::test::TestPlatform fresh([&](tw::PlatformSettings &s) { s.Fonts = fonts.Fonts(); });
    Surface standIn;
    ASSERT_EQ(PressError(standIn), "") << "another TrueType face draws while the Kai face fails";
    EXPECT_NE(PixelsOf(standIn.bitmap), PixelsOf(kai.bitmap));
    fonts.Restore(Kai);
    Surface again;
    ASSERT_EQ(PressError(again), "");
    EXPECT_EQ(PixelsOf(again.bitmap), PixelsOf(kai.bitmap)) << "the next press draws with the Kai face again";
}

} // namespace
