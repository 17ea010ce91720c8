#include "Press.h"
#include "ShownPixels.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <thread>

namespace {

// 中文輸入 in code page 950.
constexpr const char kPastedString[] = "\xA4\xA4\xA4\xE5\xBF\xE9\xA4\x4A";

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        pid_ = x_.Start(TILTWRITER_EXE);
        window_ = x_.FindWindow("Tiltwriter", 20);
        ASSERT_NE(window_, 0u) << "no window titled Tiltwriter appeared";
        x_.Run("xdotool windowfocus --sync " + std::to_string(window_));
        Settle();
    }
    void TearDown() override {
        if (pid_ > 0 && !exited_) {
            x_.RequestClose(window_);
            x_.WaitForExit(pid_, 10);
        }
    }

    void Keys(const std::string &keys) {
        x_.Run("xdotool key --delay 30 " + keys);
        Settle();
    }
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    // The screen position of the drawing surface: the window's client area, then the panel at
    // (8, 8) and the surface 2 pixels inside it.
    void SurfaceOrigin(int &left, int &top) {
        int w, h;
        x_.Geometry(window_, left, top, w, h);
        left += 10;
        top += 10;
    }

    // How many pixels of the surface on the screen differ from the expected picture, asking again
    // for a few seconds while they do, since the window repaints on its own time.
    int ScreenDiff(const TBitmap &expected) {
        int left, top;
        SurfaceOrigin(left, top);
        int differing = 0;
        for (int attempt = 0; attempt < 50; ++attempt) {
            differing = DifferingShownPixels(x_.Screenshot(), left, top, expected);
            if (differing == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return differing;
    }

    XDisplay x_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
    bool exited_ = false;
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
    EXPECT_EQ(ScreenDiff(*ExpectedPress("", 0, clBlack, clWhite)), 0) << "the surface is not white at start";
    Keys("Return");
    EXPECT_EQ(ScreenDiff(*ExpectedPress(DefaultString, 0, clBlack, clWhite)), 0);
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
    EXPECT_EQ(ScreenDiff(*ExpectedPress(DefaultString, 45, clYellow, clNavy)), 0);
}

TEST_F(ProgramTest, PastedChineseTextIsDrawn) {
    // Fill the clipboard with UTF-8 text, as another program would.
    x_.Run("printf '中文輸入' | xclip -selection clipboard -i >/dev/null 2>&1");
    Keys("Tab Tab");      // the string field; its text is selected on focus
    Keys("ctrl+v");
    Keys("Tab Tab Tab");  // angle box, background colour, button
    Keys("Return");
    EXPECT_EQ(ScreenDiff(*ExpectedPress(kPastedString, 0, clBlack, clWhite)), 0);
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
    const std::string file = "/tmp/tiltwriter-e2e-paste-" + std::to_string(getpid());
    auto copyToClipboard = [&](const std::string &text) {
        FILE *f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        x_.Run("xclip -selection clipboard -i < " + file + " >/dev/null 2>&1");
    };
    auto copiedBack = [&] {
        Keys("ctrl+a ctrl+c");
        return x_.Run("xclip -selection clipboard -o 2>/dev/null");
    };

    Keys("Tab Tab"); // the string field
    copyToClipboard(std::string(1 << 20, 'w'));
    Keys("ctrl+v");
    Keys("Return"); // dismisses the box that refuses it
    EXPECT_EQ(copiedBack(), "旋轉字串") << "a refused paste leaves the text as it was";

    const std::string text = LongBig5Text();
    copyToClipboard(text);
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
