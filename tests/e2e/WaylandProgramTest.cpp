#include "PixelProbe.h"
#include "Press.h"
#include "Printers.h"
#include "ShownPixels.h"
#include "WaitUntil.h"
#include "WaylandDisplay.h"

#include <gtest/gtest.h>

#include <QRect>

#include <chrono>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

using tw::test::WaitUntil;

// The real program on a real Wayland compositor: weston places the window and Qt draws its title
// bar, so the test finds the drawing surface on the screen by its picture and the title bar's
// buttons from the window's outline.
class WaylandProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        errors_ = wayland_.RuntimeDir() + "/tiltwriter.stderr";
        pid_ = wayland_.Start(TILTWRITER_EXE, {}, {"WAYLAND_DEBUG=client"}, errors_);
        // The window is up once its white surface is on the screen, unchanged.
        auto white = ExpectedPress("", 0, clBlack, clWhite);
        const ::testing::AssertionResult shown = WaitUntil("a window with a white drawing area",
                                                           [&] { return FindShownSurface(wayland_.Screenshot(), *white, left_, top_); });
        if (!shown) Keep("start");
        ASSERT_TRUE(shown);
        // Keep the pointer off the window: weston draws it into the picture.
        wayland_.Pointer(wayland_.PixelWidth() + 1, wayland_.PixelHeight() + 1);
        window_ = WaylandDisplay::Drawn(wayland_.Screenshot());
    }
    void TearDown() override {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            wayland_.WaitForExit(pid_, 10);
        }
    }

    // Whether the surface on the screen shows the press, judged on its own terms, asking again
    // for a few seconds while it does not, since the window repaints on its own time; that it
    // shows what the reviewed reference image of the press shows; then, as a second check, that
    // it shows exactly what the drawing core alone draws for it, as on X11.
    void ExpectPressShown(const PressLook &look, const AnsiString &string, const std::string &reference) {
        SCOPED_TRACE(::testing::PrintToString(look));
        QImage shot;
        const ::testing::AssertionResult shows = WaitUntil("the press on the screen", [&] {
            shot = wayland_.Screenshot();
            return ShowsPress(ShownPicture(shot, left_, top_), look);
        });
        EXPECT_TRUE(shows);
        if (!shows) Keep("press");
        EXPECT_TRUE(MatchesReference(ShownPicture(shot, left_, top_), reference, look));
        EXPECT_EQ(DifferingShownPixels(shot, left_, top_, *ExpectedPress(string, look.Angle, look.Text, look.Background)), 0)
            << "differs from the drawing core's picture of the same press";
    }
    // The compositor passes the keys on to the window in order, so the next keys or the next
    // look at the screen need no pause.
    void Keys(const std::string &keys) { wayland_.Keys(keys); }
    // Clicks a point of the title bar, counted from the window's top-right corner.
    void ClickTitleBar(int fromRight, int fromTop) {
        wayland_.Pointer(window_.right() - fromRight, window_.top() + fromTop, 1);
        wayland_.Pointer(wayland_.PixelWidth() + 1, wayland_.PixelHeight() + 1);
    }
    // Writes the screen to wayland-<what>.png in the working directory, to look at after a failure.
    void Keep(const std::string &what) {
        const std::string file = "wayland-" + what + ".png";
        wayland_.Screenshot().save(QString::fromStdString(file));
        ADD_FAILURE() << "the screen is in " << file << "; the window was at " << window_.x() << "," << window_.y()
                      << " " << window_.width() << " x " << window_.height();
    }
    // Whether the program still runs, leaving its status to be collected.
    bool Running() {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }

    WaylandDisplay wayland_;
    std::string errors_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int left_ = 0, top_ = 0;
    QRect window_;
};

TEST_F(WaylandProgramTest, NamesItselfAfterItsDesktopEntryAndTitle) {
    std::ifstream in(errors_);
    std::stringstream trace;
    trace << in.rdbuf();
    EXPECT_NE(trace.str().find("set_app_id(\"org.tiltwriter.Tiltwriter\")"), std::string::npos)
        << "the window's application id is not the desktop entry's name";
    EXPECT_NE(trace.str().find("set_title(\"Tiltwriter\")"), std::string::npos);
}

TEST_F(WaylandProgramTest, KeyboardOnlyPressIsDrawnPixelForPixel) {
    // The same keys as on X11: angle 45, background clNavy, font colour clYellow, then Enter.
    Keys("Tab Tab Tab");
    Keys("Down Down");
    Keys("Tab");
    Keys("Up Up Up Up Up Up Up Up Up Up Up");
    Keys("shift+Tab shift+Tab shift+Tab");
    Keys("Down Down Down Down Down Down Down Down Down Down Down");
    Keys("shift+Tab");
    Keys("Return");
    ExpectPressShown({45, clYellow, clNavy}, DefaultString, "default-string-45-yellow-on-navy");
}

TEST_F(WaylandProgramTest, TheTitleBarsMaximiseKeepsTheFixedSize) {
    // Qt's own title bar offers Maximise on every window; weston would make the window as large
    // as the screen, which a window of fixed size cannot be.
    ClickTitleBar(39, 15);
    // What must not happen has no moment to wait for: watch the window for a second.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
        if (!Running()) Keep("maximise");
        ASSERT_TRUE(Running()) << "the program ended when Maximise was pressed";
        ASSERT_EQ(WaylandDisplay::Drawn(wayland_.Screenshot()), window_);
    }
    // And it works as before.
    Keys("Return");
    ExpectPressShown({0, clBlack, clWhite}, DefaultString, "default-string-0-black-on-white");
}

TEST_F(WaylandProgramTest, TheTitleBarsCloseEndsTheProcessWithStatusZero) {
    ClickTitleBar(17, 15);
    const int status = wayland_.WaitForExit(pid_, 20);
    exited_ = true;
    if (status != 0) Keep("close");
    EXPECT_EQ(status, 0);
}

} // namespace
