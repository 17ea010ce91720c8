// Dragging the picture out of the program's window onto a window of the test's own that takes
// drops as another program's window does (RegisterDragDrop with a drop target of its own), the
// mouse and keyboard driven as a user drives them (SendInput, from a second thread, while the
// system's drag loop runs on this one). The target judges what it was offered and what it got:
// the formats, the PNG file's pixels and name, the PNG and the bitmap data; and the file is gone
// once the window is.
#include "PixelProbe.h"
#include "PngReader.h"
#include "Printers.h"
#include "TestControls.h"
#include "Unit1.h"
#include "app/Application.h"

#include "NativeTesting.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const CLIPFORMAT PngFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"PNG"));

std::vector<unsigned char> BytesOf(HGLOBAL memory) {
    std::vector<unsigned char> bytes;
    if (const auto *data = static_cast<const unsigned char *>(GlobalLock(memory))) {
        bytes.assign(data, data + GlobalSize(memory));
        GlobalUnlock(memory);
    }
    return bytes;
}

// What a drop target of another program sees of a drag, kept for the test to judge.
class RecordingTarget final : public IDropTarget {
public:
    // Forgets the drags seen so far.
    void Clear() {
        Offered.clear();
        EffectsAllowed = 0;
        Entered = Left = Dropped = false;
        File.clear();
        Png.clear();
        Dib.clear();
    }

    std::vector<CLIPFORMAT> Offered;
    DWORD EffectsAllowed = 0;
    bool Entered = false, Left = false, Dropped = false;
    std::wstring File;
    std::vector<unsigned char> Png, Dib;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
            *object = static_cast<IDropTarget *>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The test owns the target; the system's references do not decide its life.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject *data, DWORD, POINTL, DWORD *effect) override {
        Entered = true;
        EffectsAllowed = *effect;
        IEnumFORMATETC *formats = nullptr;
        if (SUCCEEDED(data->EnumFormatEtc(DATADIR_GET, &formats)) && formats != nullptr) {
            FORMATETC format;
            while (formats->Next(1, &format, nullptr) == S_OK)
                if ((format.tymed & TYMED_HGLOBAL) != 0) Offered.push_back(format.cfFormat);
            formats->Release();
        }
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD *effect) override {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        Left = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject *data, DWORD, POINTL, DWORD *effect) override {
        Dropped = true;
        if (STGMEDIUM medium; Get(data, CF_HDROP, medium)) {
            auto drop = static_cast<HDROP>(medium.hGlobal);
            if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
                std::wstring name(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
                name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
                File = name;
            }
            ReleaseStgMedium(&medium);
        }
        if (STGMEDIUM medium; Get(data, PngFormat, medium)) {
            Png = BytesOf(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        if (STGMEDIUM medium; Get(data, CF_DIB, medium)) {
            Dib = BytesOf(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }

private:
    static bool Get(IDataObject *data, CLIPFORMAT format, STGMEDIUM &medium) {
        FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SUCCEEDED(data->GetData(&wanted, &medium));
    }
};

std::string ReadFile(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A packed device-independent bitmap of 32 bits a pixel as plain colours; empty when it is none.
Picture PictureOfDib(const std::vector<unsigned char> &dib) {
    Picture picture;
    BITMAPINFOHEADER header{};
    if (dib.size() < sizeof header) return picture;
    std::memcpy(&header, dib.data(), sizeof header);
    const int width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biBitCount != 32 || header.biCompression != BI_RGB ||
        dib.size() < header.biSize + std::size_t(width) * std::size_t(height) * 4)
        return picture;
    picture.Width = width;
    picture.Height = height;
    for (int y = 0; y < height; ++y) {
        const int row = header.biHeight > 0 ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            const unsigned char *p = dib.data() + header.biSize + (std::size_t(row) * std::size_t(width) + std::size_t(x)) * 4;
            picture.Pixels.push_back(RGB(p[2], p[1], p[0]));
        }
    }
    return picture;
}

// The mouse and the keyboard as the user moves and presses them, at points of the screen.
void MoveTo(POINT at, DWORD buttons = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof input);
    Sleep(30);
}
void Key(WORD key) {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
    Sleep(30);
}

enum class Ending { Released, Escape };

struct DragCase {
    const char *Name;
    Ending End;
};
std::ostream &operator<<(std::ostream &out, const DragCase &c) { return out << c.Name; }

class DragOut : public ::testing::TestWithParam<DragCase> {
protected:
    void SetUp() override {
        // The user's temporary folder is one of the test's own, so that what a drag leaves there
        // is seen, and nothing stays behind.
        wchar_t system[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, system);
        temp_ = fs::path(system) / (L"drag-out-test-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(temp_);
        for (const wchar_t *name : {L"TMP", L"TEMP"}) {
            wchar_t value[MAX_PATH + 1];
            const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
            saved_.emplace_back(name, length > 0 && length <= MAX_PATH ? std::optional<std::wstring>(value) : std::nullopt);
            SetEnvironmentVariableW(name, temp_.c_str());
        }
        // A box the program would show is recorded, never left waiting for a click.
        platform_.emplace([this](const AnsiString &text, const AnsiString &, UINT) {
            boxes_.push_back(text);
            return IDOK;
        });
        Application->CreateForm<TForm1>(&Form1);
        Form1->Show();
        Pump();

        ASSERT_NE(target_, nullptr) << "the target window could not be made";
        recorder_.Clear();
        Pump();
    }
    // The other program's window, one for the whole suite: Wine takes its time to take a
    // top-level window off the display.
    static void SetUpTestSuite() {
        WNDCLASSW type{};
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"DragOutTestTarget";
        type.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        RegisterClassW(&type);
        target_ = CreateWindowExW(WS_EX_TOPMOST, L"DragOutTestTarget", L"Another program", WS_POPUP | WS_VISIBLE, 900, 150, 200, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (target_ != nullptr && RegisterDragDrop(target_, &recorder_) != S_OK) {
            DestroyWindow(target_);
            target_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        if (target_ == nullptr) return;
        RevokeDragDrop(target_);
        DestroyWindow(target_);
        target_ = nullptr;
        Pump();
    }
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        Pump();
        platform_.reset();
        for (const auto &[name, value] : saved_) SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
        std::error_code ignored;
        fs::remove_all(temp_, ignored);
    }

    void Rotate(int angleIndex, TColor text) {
        Form1->ComboBox1->ItemIndex = angleIndex;
        Form1->ColorBox1->Selected = text;
        SendMessageW(Form1->Button1->Widget(), BM_CLICK, 0, 0);
        Pump();
    }

    // Presses on the picture, drags it onto the target and lets go there, or presses Escape there
    // first; the messages are handled here meanwhile, the drag loop's among them, until the drag
    // has ended at the target or the seconds have passed.
    void DragOntoTarget(Ending ending) {
        POINT from{120, 160};
        ClientToScreen(Form1->Image1->Widget(), &from);
        RECT area;
        GetWindowRect(target_, &area);
        const POINT onto{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        std::atomic<bool> done{false};
        std::thread user([&] {
            MoveTo(from);
            MoveTo(from, MOUSEEVENTF_LEFTDOWN);
            // Out of the drag rectangle in small steps, then across to the target.
            for (int step = 1; step <= 6; ++step) MoveTo({from.x + 3 * step, from.y + 2 * step});
            const int steps = 16;
            for (int step = 1; step <= steps; ++step)
                MoveTo({from.x + (onto.x - from.x) * step / steps, from.y + (onto.y - from.y) * step / steps});
            for (int wiggle = 0; wiggle < 4; ++wiggle) MoveTo({onto.x + wiggle % 2, onto.y});
            if (ending == Ending::Escape) Key(VK_ESCAPE);
            MoveTo(onto, MOUSEEVENTF_LEFTUP);
            done = true;
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!(done && (recorder_.Dropped || recorder_.Left)) && std::chrono::steady_clock::now() < until) Pump();
        user.join();
        Pump();
    }

    std::vector<fs::path> DragFolders() const {
        std::vector<fs::path> found;
        std::error_code failed;
        for (const auto &entry : fs::directory_iterator(temp_, failed))
            if (entry.path().filename().wstring().rfind(L"tiltwriter-drag-", 0) == 0) found.push_back(entry.path());
        return found;
    }

    fs::path temp_;
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
    std::optional<tw::test::TestControls> platform_;
    static inline HWND target_ = nullptr;
    static inline RecordingTarget recorder_;
    std::vector<AnsiString> boxes_;
};

TEST_P(DragOut, OntoAnotherProgramsWindow) {
    Rotate(2, clRed); // 45 degrees
    const PressLook look{45, clRed, clWhite};
    ASSERT_TRUE(ShowsPress(PictureOf(*Form1->Image1->Picture), look));
    DragOntoTarget(GetParam().End);
    ASSERT_TRUE(recorder_.Entered) << "the drag never reached the target";
    EXPECT_EQ(recorder_.EffectsAllowed, static_cast<DWORD>(DROPEFFECT_COPY));
    auto offered = [&](CLIPFORMAT format) {
        return std::find(recorder_.Offered.begin(), recorder_.Offered.end(), format) != recorder_.Offered.end();
    };
    EXPECT_TRUE(offered(CF_HDROP)) << "no file offered";
    EXPECT_TRUE(offered(PngFormat)) << "no PNG offered";
    EXPECT_TRUE(offered(CF_DIB)) << "no bitmap offered";
    ASSERT_EQ(DragFolders().size(), 1u) << "the drag made no folder of its own for its file in the user's temporary folder";

    if (GetParam().End == Ending::Escape) {
        EXPECT_FALSE(recorder_.Dropped) << "Escape did not give the drag up";
        EXPECT_TRUE(recorder_.Left);
    } else {
        ASSERT_TRUE(recorder_.Dropped) << "letting go over the target dropped nothing";
        ASSERT_FALSE(recorder_.File.empty()) << "the drop has no file";
        const fs::path file(recorder_.File);
        EXPECT_EQ(file.filename().wstring(), L"旋轉字串-45.png") << "not the name Save gives it";
        EXPECT_EQ(file.parent_path().parent_path(), DragFolders().front()) << "not in the drag's folder";
        const std::string png = ReadFile(file);
        EXPECT_TRUE(ShowsPress(Decode(png), look)) << "the dropped file";
        EXPECT_EQ(std::string(recorder_.Png.begin(), recorder_.Png.end()), png) << "the PNG data is not the file's";
        EXPECT_TRUE(ShowsPress(PictureOfDib(recorder_.Dib), look)) << "the dropped bitmap";
    }
    // The window ends, and the drag's folder goes with it.
    delete Form1;
    Form1 = nullptr;
    Pump();
    EXPECT_TRUE(DragFolders().empty()) << "the drag's folder outlived the window";
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

INSTANTIATE_TEST_SUITE_P(Endings, DragOut,
                         ::testing::Values(DragCase{"LetGoOverTheTarget", Ending::Released}, DragCase{"EscapeOverTheTarget", Ending::Escape}),
                         [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.Name); });

} // namespace
