#include "PixelProbe.h"
#include "Press.h"
#include "Printers.h"
#include "ShownPixels.h"
#include "ProgramOnX.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <thread>

namespace {

// 中文輸入 in code page 950.
constexpr const char kPastedString[] = "\xA4\xA4\xA4\xE5\xBF\xE9\xA4\x4A";

class ProgramTest : public ProgramOnX {
protected:
    // Whether the surface on the screen shows the press, judged on its own terms, asking again for
    // a few seconds while it does not, since the window repaints on its own time.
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

    // Checks that the screen shows the press, that it shows what the reviewed reference image of
    // that press shows, and then, as a second check, that it shows exactly what the drawing core
    // alone draws for it.
    void ExpectPressShown(const PressLook &look, const AnsiString &string, const std::string &reference) {
        SCOPED_TRACE(::testing::PrintToString(look));
        EXPECT_TRUE(ScreenShows(look));
        int left, top;
        SurfaceOrigin(left, top);
        EXPECT_TRUE(MatchesReference(ShownPicture(shown_, left, top), reference, look));
        EXPECT_EQ(DifferingShownPixels(shown_, left, top, *ExpectedPress(string, look.Angle, look.Text, look.Background)), 0)
            << "differs from the drawing core's picture of the same press";
    }

    QImage shown_; // the screen as last looked at
};

TEST_F(ProgramTest, WindowHasItsCaptionPlaceAndFixedSize) {
    EXPECT_EQ(x_.Run("xdotool getwindowname " + std::to_string(window_)), "Tiltwriter");
    int x, y, w, h;
    x_.Geometry(window_, x, y, w, h);
    // Without a window manager there is no frame: the outer corner is the client area's.
    EXPECT_EQ(x, 192);
    EXPECT_EQ(y, 107);
    EXPECT_EQ(w, 633);
    EXPECT_EQ(h, 433);
    int minW, minH, maxW, maxH;
    ASSERT_TRUE(x_.SizeHints(window_, minW, minH, maxW, maxH)) << "the window does not fix its size";
    EXPECT_EQ(minW, 633);
    EXPECT_EQ(maxW, 633);
    EXPECT_EQ(minH, 433);
    EXPECT_EQ(maxH, 433);
}

TEST_F(ProgramTest, StartsWhiteAndEnterOnTheFocusedButtonDrawsTheDefaultString) {
    Keys("Return");
    ExpectPressShown({0, clBlack, clWhite}, DefaultString, "default-string-0-black-on-white");
}

TEST_F(ProgramTest, KeyboardOnlyPicksAngleAndColoursAndPresses) {
    // Focus starts on the button; Tab goes to the font colour, the string, then the angle box.
    Keys("Tab Tab Tab");
    Keys("Down Down"); // "0" -> "30" -> "45"
    Keys("Tab");       // the background colour box, at clWhite (15)
    Keys("Up Up Up Up Up Up Up Up Up Up Up"); // 15 - 11 = 4: clNavy
    Keys("shift+Tab shift+Tab shift+Tab");    // back to the font colour box, at clBlack (0)
    Keys("Down Down Down Down Down Down Down Down Down Down Down"); // 11: clYellow
    Keys("shift+Tab"); // the button
    Keys("Return");
    ExpectPressShown({45, clYellow, clNavy}, DefaultString, "default-string-45-yellow-on-navy");
}

TEST_F(ProgramTest, PastedChineseTextIsDrawn) {
    // Fill the clipboard with UTF-8 text, as another program would.
    x_.Run("printf '中文輸入' | xclip -selection clipboard -i >/dev/null 2>&1");
    ASSERT_TRUE(WaitUntil([&] { return x_.Run("xclip -selection clipboard -o 2>/dev/null") == "中文輸入"; }));
    Keys("Tab Tab");      // the string field; its text is selected on focus
    Keys("ctrl+v");
    Keys("Tab Tab Tab");  // angle box, background colour, button
    Keys("Return");
    ExpectPressShown({0, clBlack, clWhite}, kPastedString, "pasted-chinese-0-black-on-white");
}

// A text at the string field's length limit, all of it characters that code page 950 holds.
std::string LongBig5Text() {
    const std::string piece = "中文輸入旋轉字串 Tilt 123 "; // 21 characters
    std::string text;
    for (int count = 0; count + 21 <= 4096; count += 21) text += piece;
    for (int count = 4096 / 21 * 21; count < 4096; ++count) text += 'x';
    return text;
}

TEST_F(ProgramTest, PastedLongTextIsTheTextHeldAndATooLongPasteIsRefused) {
    const std::string file = (std::filesystem::temp_directory_path() / "pasted.txt").string();
    auto toClipboard = [&](const std::string &text) {
        FILE *f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        x_.Run("xclip -selection clipboard -i < " + file + " >/dev/null 2>&1");
    };
    auto clipboard = [&] { return x_.Run("xclip -selection clipboard -o 2>/dev/null"); };
    // Copies the field's whole text and reads it back from the clipboard, which holds a marker
    // until the program has taken it over.
    auto copiedBack = [&] {
        toClipboard("-");
        Keys("ctrl+a ctrl+c");
        std::string copied;
        WaitUntil([&] { return (copied = clipboard()) != "-"; });
        return copied;
    };
    auto boxes = [&] { return x_.Run("xdotool search --onlyvisible --name '^Tiltwriter$' 2>/dev/null | wc -l"); };

    Keys("Tab Tab"); // the string field
    toClipboard(std::string(1 << 20, 'w'));
    Keys("ctrl+v");
    ASSERT_TRUE(WaitUntil([&] { return boxes() == "2"; })) << "no box refused the paste";
    Keys("Return"); // dismisses it
    ASSERT_TRUE(WaitUntil([&] { return boxes() == "1"; }));
    EXPECT_EQ(copiedBack(), "旋轉字串") << "a refused paste leaves the text as it was";

    const std::string text = LongBig5Text();
    toClipboard(text);
    Keys("ctrl+a ctrl+v");
    EXPECT_TRUE(copiedBack() == text) << "the text held is not the text pasted";
    std::remove(file.c_str());
}

TEST_F(ProgramTest, ClosingTheWindowEndsTheProcessWithStatusZero) {
    x_.RequestClose(window_);
    EXPECT_EQ(x_.WaitForExit(pid_, 10), 0);
    exited_ = true;
}

} // namespace
