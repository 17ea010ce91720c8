#pragma once

// The real program started on a virtual X display of the test's own, its window found and
// focused, and the drawing surface found on the screen: what every X11 end-to-end test starts
// from.
#include "PixelProbe.h"
#include "ShownPixels.h"
#include "WaitUntil.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <string>

using tw::test::WaitUntil;
using tw::test::WaitUntilEquals;

class ProgramOnX : public ::testing::Test {
protected:
    void SetUp() override {
        pid_ = x_.Start(TILTWRITER_EXE);
        window_ = x_.FindWindow("Tiltwriter", 20);
        ASSERT_NE(window_, 0u) << "no window titled Tiltwriter appeared";
        x_.Run("xdotool windowfocus --sync " + std::to_string(window_));
        // The window is ready for keys once it has drawn its white surface.
        int left, top;
        SurfaceOrigin(left, top);
        ASSERT_TRUE(WaitUntil("the surface white at start",
                              [&] { return ShowsPress(ShownPicture(x_.Screenshot(), left, top), {0, clWhite, clWhite}); }));
    }
    void TearDown() override {
        if (pid_ > 0 && !exited_) {
            x_.RequestClose(window_);
            x_.WaitForExit(pid_, 10);
        }
    }

    // The X server queues the keys for the window in order, so the next keys or the next look at
    // the screen need no pause.
    void Keys(const std::string &keys) { x_.Run("xdotool key --delay 30 " + keys); }

    // Waits until the window has the keyboard, so that the keys sent next land there: a window
    // that has just opened (a dialog, a message box) or has just been handed the activation back
    // takes the keyboard on its own time.
    ::testing::AssertionResult KeyboardOn(unsigned long window, const std::string &what) {
        return WaitUntil("the keyboard on " + what + " (" + x_.Describe(window) + ")", [&]() -> ::testing::AssertionResult {
            const unsigned long focus = x_.KeyboardFocus();
            if (focus == window) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "the keyboard on " << x_.Describe(focus);
        });
    }

    // The screen position of the drawing surface: the window's client area, then the panel at
    // (8, 8) and the surface 2 pixels inside it.
    void SurfaceOrigin(int &left, int &top) {
        int w, h;
        x_.Geometry(window_, left, top, w, h);
        left += 10;
        top += 10;
    }

    XDisplay x_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
    bool exited_ = false; // the test has collected the program's exit itself
};
