// Tiltwriter.exe, the Windows build, under Wine on an X display of the test's own, driven from the
// keyboard with xdotool as the Linux build's end-to-end tests drive it, and read back from the X
// server: its caption, place and size, presses at several angles and colours, an empty string,
// the error box, what the render command draws, and its exit status after a close. Wine draws
// the window's frame itself, so the X window is the whole window, frame and title bar included.
#include "PixelProbe.h"
#include "Printers.h"
#include "ShownPixels.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// Asks until the condition holds or the seconds have passed; whether it held.
bool WaitUntil(const std::function<bool()> &condition, int seconds = 15) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class WindowsProgram : public ::testing::Test {
protected:
    // The program as a user starts it. With a user interface language (zh_TW.UTF-8), Wine is given
    // that language (scripts/wine-run.sh) and the program is started as from the Windows desktop,
    // without the POSIX locale variables Wine hands on, so that its language comes from Windows'
    // own setting.
    void Start(const char *interfaceLanguage = nullptr) {
        if (interfaceLanguage == nullptr) {
            pid_ = x_.Start(WINE_RUN, {"--prefix", WINE_PREFIX_DIR, TILTWRITER_WINDOWS_EXE});
        } else {
            std::string program = std::string("Z:") + TILTWRITER_WINDOWS_EXE;
            for (char &c : program) c = c == '/' ? '\\' : c;
            std::vector<std::string> environment;
            if (*interfaceLanguage != '\0') environment.push_back(std::string("TILTWRITER_WINE_UI_LANGUAGE=") + interfaceLanguage);
            pid_ = x_.Start(WINE_RUN, {"--prefix", WINE_PREFIX_DIR, DESKTOP_START_EXE, program}, environment);
        }
        window_ = x_.FindWindow("Tiltwriter", 60);
        ASSERT_NE(window_, 0u) << "no window titled Tiltwriter appeared";
        x_.Run("xdotool windowfocus --sync " + std::to_string(window_) + " 2>/dev/null");
    }
    void StartAndWaitForWhite(const char *interfaceLanguage = nullptr) {
        ASSERT_NO_FATAL_FAILURE(Start(interfaceLanguage));
        int left, top;
        SurfaceOrigin(left, top);
        ASSERT_TRUE(WaitUntil([&] { return ShowsPress(ShownPicture(x_.Screenshot(), left, top), {0, clWhite, clWhite}); }, 30))
            << "the surface is not white at start";
    }
    void TearDown() override {
        if (pid_ > 0 && !exited_) {
            x_.RequestClose(window_);
            if (x_.WaitForExit(pid_, 20) != 0) ADD_FAILURE() << "the program did not end with status 0 after a close";
        }
        // Wine's session (its desktop and clipboard process among it) goes with the display: the
        // next test starts one on its own display.
        std::system((std::string("WINEPREFIX=") + WINE_PREFIX_DIR + "/drive TMPDIR=" + WINE_PREFIX_DIR + "/tmp wineserver -k 2>/dev/null").c_str());
    }

    void Keys(const std::string &keys) { x_.Run("xdotool key --delay 40 " + keys); }

    // The frame: the same width left, right and below, the title bar above.
    void Frame(int &side, int &top) {
        int x, y, w, h;
        x_.Geometry(window_, x, y, w, h);
        side = (w - 633) / 2;
        top = h - 433 - side;
    }
    // The drawing surface on the screen: the client area, then the panel at (8, 8) and the
    // surface 2 pixels inside it.
    void SurfaceOrigin(int &left, int &top) {
        int x, y, w, h, side, title;
        x_.Geometry(window_, x, y, w, h);
        Frame(side, title);
        left = x + side + 10;
        top = y + title + 10;
    }

    ::testing::AssertionResult ScreenShows(const PressLook &look) {
        int left, top;
        SurfaceOrigin(left, top);
        ::testing::AssertionResult shows = ::testing::AssertionFailure();
        WaitUntil([&] {
            shown_ = x_.Screenshot();
            return bool(shows = ShowsPress(ShownPicture(shown_, left, top), look));
        });
        return shows;
    }

    // Puts UTF-8 text on the X clipboard, which Wine hands to Windows programs as CF_UNICODETEXT.
    void ToClipboard(const std::string &text) {
        const std::string file = "/tmp/tiltwriter-e2e-windows-paste-" + std::to_string(getpid());
        FILE *f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        x_.Run("xclip -selection clipboard -i < " + file + " >/dev/null 2>&1");
        std::remove(file.c_str());
    }

    // What tiltwriter-render.exe draws for the press.
    QImage Rendered(const std::string &text, int angle, const char *color, const char *background) {
        const std::string file = "/tmp/tiltwriter-e2e-windows-" + std::to_string(getpid()) + ".png";
        const std::string command = std::string(WINE_RUN) + " --prefix " + WINE_PREFIX_DIR + " " + TILTWRITER_RENDER_WINDOWS_EXE +
                                    " --text '" + text + "' --angle " + std::to_string(angle) + " --color " + color +
                                    " --background " + background + " -o 'Z:" + file + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        QImage rendered(QString::fromStdString(file));
        std::remove(file.c_str());
        return rendered;
    }
    // The pixels of the surface last looked at that differ from the picture.
    int DifferingShown(const QImage &rendered) {
        if (rendered.width() != 413 || rendered.height() != 413) return -1;
        int left, top;
        SurfaceOrigin(left, top);
        int differing = 0;
        for (int y = 0; y < 413; ++y)
            for (int x = 0; x < 413; ++x)
                if ((shown_.pixel(left + x, top + y) & 0xFFFFFF) != (rendered.pixel(x, y) & 0xFFFFFF)) ++differing;
        return differing;
    }

    // The number of visible windows titled Tiltwriter: the main window, and an error box.
    int Windows() {
        const std::string ids = x_.Run("xdotool search --onlyvisible --name '^Tiltwriter$' 2>/dev/null");
        int count = 0;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == '\n' || i + 1 == ids.size()) ++count;
        return ids.empty() ? 0 : count;
    }

    XDisplay x_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
    bool exited_ = false;
    QImage shown_;
};

TEST_F(WindowsProgram, WindowHasItsCaptionPlaceAndClientArea) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    EXPECT_EQ(x_.Run("xdotool getwindowname " + std::to_string(window_)), "Tiltwriter");
    int x, y, w, h;
    x_.Geometry(window_, x, y, w, h);
    EXPECT_EQ(x, 192) << "the outer top-left corner is not at (192, 107)";
    EXPECT_EQ(y, 107);
    int side, title;
    Frame(side, title);
    EXPECT_EQ((w - 633) % 2, 0);
    EXPECT_GT(side, 0) << "no frame";
    EXPECT_GT(title, side) << "no title bar";
    // The client area is 633 x 433: the surface lies 10 pixels inside its top-left corner, and its
    // last column and row are the window's own colour, with the frame right after.
    int left, top;
    SurfaceOrigin(left, top);
    const QImage screen = x_.Screenshot();
    const QRgb face = screen.pixel(left - 10, top + 300);
    EXPECT_EQ(screen.pixel(left - 10 + 632, top - 10 + 300), face) << "the client area is narrower than 633";
    EXPECT_EQ(screen.pixel(left - 10 + 200, top - 10 + 432), face) << "the client area is lower than 433";
    EXPECT_NE(screen.pixel(left - 10 + 633 + side - 1, top - 10 + 300), face) << "the client area is wider than 633";
}

TEST_F(WindowsProgram, EnterOnTheFocusedButtonDrawsTheDefaultString) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    Keys("Return");
    EXPECT_TRUE(ScreenShows({0, clBlack, clWhite}));
}

struct KeyedPress {
    const char *Name;
    int AngleDowns;      // from "0"
    int FontDowns;       // from clBlack (0)
    int BackgroundUps;   // from clWhite (15)
    PressLook Look;
};

class WindowsPress : public WindowsProgram, public ::testing::WithParamInterface<KeyedPress> {};

std::string Repeat(const char *key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += std::string(key) + " ";
    return keys;
}

// Tab from the button goes to the font colour, the string, the angle and the background colour,
// then back to the button, as on Linux.
TEST_P(WindowsPress, KeyboardOnlyPicksAngleAndColoursAndPresses) {
    const KeyedPress &p = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    Keys("Tab Tab Tab");
    if (p.AngleDowns > 0) Keys(Repeat("Down", p.AngleDowns));
    Keys("Tab");
    if (p.BackgroundUps > 0) Keys(Repeat("Up", p.BackgroundUps));
    Keys("shift+Tab shift+Tab shift+Tab");
    if (p.FontDowns > 0) Keys(Repeat("Down", p.FontDowns));
    Keys("shift+Tab Return");
    EXPECT_TRUE(ScreenShows(p.Look));
}

INSTANTIATE_TEST_SUITE_P(Presses, WindowsPress,
                         ::testing::Values(KeyedPress{"45_clYellow_on_clNavy", 2, 11, 11, {45, clYellow, clNavy}},
                                           KeyedPress{"90_clRed_on_clWhite", 4, 9, 0, {90, clRed, clWhite}},
                                           KeyedPress{"180_clWhite_on_clTeal", 8, 15, 9, {180, clWhite, clTeal}},
                                           KeyedPress{"270_clBlue_on_clYellow", 12, 12, 4, {270, clBlue, clYellow}},
                                           KeyedPress{"360_clBlack_on_clWhite", 16, 0, 0, {360, clBlack, clWhite}}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(WindowsProgram, AnEmptyStringFillsTheSurfaceWithTheBackgroundAlone) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    Keys("Tab Tab BackSpace");       // the string field, its text selected on entering, then gone
    Keys("Tab Tab Up Up Up Up");     // the background colour, from clWhite to clYellow
    Keys("Tab Return");
    int left, top;
    SurfaceOrigin(left, top);
    EXPECT_TRUE(WaitUntil([&] {
        const Picture picture = ShownPicture(x_.Screenshot(), left, top);
        if (picture.Pixels.empty()) return false;
        for (COLORREF pixel : picture.Pixels)
            if (pixel != ColorToRGB(clYellow)) return false;
        return true;
    })) << "the surface is not all clYellow";
}

// A paste that would make the string longer than the field holds is refused with the error box;
// after OK the window goes on and a press draws the text as it was.
TEST_F(WindowsProgram, ARefusedPasteShowsTheErrorBoxAndTheWindowGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    ASSERT_EQ(Windows(), 1);
    ASSERT_NO_FATAL_FAILURE(ToClipboard(std::string(5000, 'w')));
    Keys("Tab Tab ctrl+v");
    ASSERT_TRUE(WaitUntil([&] { return Windows() == 2; })) << "no error box titled Tiltwriter refused the paste";
    Keys("Return"); // OK
    ASSERT_TRUE(WaitUntil([&] { return Windows() == 1; })) << "the error box did not go with OK";
    x_.Run("xdotool windowfocus --sync " + std::to_string(window_) + " 2>/dev/null");
    Keys("Tab Tab Tab Return"); // the angle box, the background colour, the button
    EXPECT_TRUE(ScreenShows({0, clBlack, clWhite})) << "the refused paste changed the string, or the window stopped";
}

TEST_F(WindowsProgram, ClosingTheWindowEndsTheProcessWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    x_.RequestClose(window_);
    EXPECT_EQ(x_.WaitForExit(pid_, 20), 0);
    exited_ = true;
}

TEST_F(WindowsProgram, TheWindowShowsWhatTheRenderCommandDrawsPixelForPixel) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    Keys("Tab Tab Tab Down Down Tab Up Up Up Up Up Up Up Up Up Up Up shift+Tab shift+Tab shift+Tab");
    Keys("Down Down Down Down Down Down Down Down Down Down Down shift+Tab Return");
    ASSERT_TRUE(ScreenShows({45, clYellow, clNavy}));
    EXPECT_EQ(DifferingShown(Rendered("旋轉字串", 45, "clYellow", "clNavy")), 0) << "the window and tiltwriter-render.exe differ";
}

// Text another program put on the clipboard, pasted into the string field with Ctrl+V and drawn
// by Rotate. A character that code page 950 cannot hold is taken, and drawn as the '?' it becomes,
// as on Linux.
struct PastedText {
    const char *Name;
    const char *Clipboard; // UTF-8
    const char *Drawn;     // the same text as the window holds it, written out for the render command
    int Ideographs;        // when the text is only full-width characters, how many
};

void PrintTo(const PastedText &p, std::ostream *os) { *os << p.Name; }

class WindowsPaste : public WindowsProgram, public ::testing::WithParamInterface<PastedText> {};

TEST_P(WindowsPaste, PastedTextIsDrawnAsTheRenderCommandDrawsIt) {
    const PastedText &p = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite());
    ASSERT_NO_FATAL_FAILURE(ToClipboard(p.Clipboard));
    ASSERT_TRUE(WaitUntil([&] { return x_.Run("xclip -selection clipboard -o 2>/dev/null") == p.Clipboard; }));
    Keys("Tab Tab ctrl+v");     // the string field, its text selected on entering, replaced
    Keys("Tab Tab Tab Return"); // the angle box, the background colour, the button
    if (p.Ideographs > 0) EXPECT_TRUE(ScreenShows({0, clBlack, clWhite, p.Ideographs}));
    const QImage rendered = Rendered(p.Drawn, 0, "clBlack", "clWhite");
    ASSERT_EQ(rendered.width(), 413);
    EXPECT_TRUE(WaitUntil([&] {
        shown_ = x_.Screenshot();
        return DifferingShown(rendered) == 0;
    })) << "the window and tiltwriter-render.exe differ in " << DifferingShown(rendered) << " pixels";
    EXPECT_EQ(Windows(), 1) << "the paste was refused";
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowsPaste,
                         ::testing::Values(PastedText{"chinese_in_code_page_950", "中文輸入", "中文輸入", 4},
                                           PastedText{"emoji_beyond_code_page_950", "中文輸入\U0001F600", "中文輸入?", 0},
                                           PastedText{"ideograph_beyond_code_page_950", "\U00020000中文", "?中文", 0}),
                         [](const auto &info) { return std::string(info.param.Name); });

// The error box in the user's interface language, Windows' own setting: the program started as
// from the desktop, in an English Windows and in one whose interface is Traditional Chinese. The
// box's text is read from the system, as an accessibility tool reads it.
struct InterfaceLanguage {
    const char *Name;
    const char *Language; // for TILTWRITER_WINE_UI_LANGUAGE, empty for the English Windows
    const char *Says;     // UTF-8
};

void PrintTo(const InterfaceLanguage &l, std::ostream *os) { *os << l.Name; }

class WindowsLanguage : public WindowsProgram, public ::testing::WithParamInterface<InterfaceLanguage> {};

TEST_P(WindowsLanguage, TheErrorBoxSpeaksTheUserInterfaceLanguage) {
    const InterfaceLanguage &l = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForWhite(l.Language));
    ASSERT_NO_FATAL_FAILURE(ToClipboard(std::string(5000, 'w')));
    Keys("Tab Tab ctrl+v");
    ASSERT_TRUE(WaitUntil([&] { return Windows() == 2; })) << "no error box titled Tiltwriter refused the paste";
    const std::string says = x_.Run(std::string(WINE_RUN) + " --prefix " + WINE_PREFIX_DIR + " " + MESSAGE_BOX_TEXT_EXE + " Tiltwriter");
    EXPECT_EQ(says, l.Says);
    Keys("Return"); // OK
    EXPECT_TRUE(WaitUntil([&] { return Windows() == 1; })) << "the error box did not go with OK";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WindowsLanguage,
    ::testing::Values(
        InterfaceLanguage{"english", "", "The text is too long: this field holds at most 4096 characters, and the change would make it 5000."},
        InterfaceLanguage{"traditional_chinese", "zh_TW.UTF-8", "文字太長：這個欄位最多只能容納 4096 個字元，這項變更會讓它變成 5000 個字元。"}),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
