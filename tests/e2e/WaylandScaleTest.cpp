// The real program on a Wayland output at scale 2, as a HiDPI laptop runs it: the window gets a
// device pixel ratio of 2, and the drawing area is drawn with the device's pixels, as sharp as the
// controls around it.
#include "Press.h"
#include "ShownPixels.h"
#include "WaitUntil.h"
#include "WaylandDisplay.h"

#include "graphics/TBitmap.h"

#include <gtest/gtest.h>

#include <QRect>

#include <csignal>
#include <string>

namespace {

using tw::test::WaitUntil;

constexpr int Scale = 2, Side = 413 * Scale;

class WaylandScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        pid_ = wayland_.Start(TILTWRITER_EXE);
        // The window is up once its white drawing area is on the screen, at its full size.
        TBitmap white;
        white.SetSize(Side, Side);
        ASSERT_TRUE(WaitUntil("a window with a " + std::to_string(Side) + " x " + std::to_string(Side) + " white drawing area",
                              [&] { return FindShownSurface(wayland_.Screenshot(), white, left_, top_); }));
        // A click on the form's empty part, between the setup box and "Rotate", makes sure the
        // window has the keyboard; weston keeps drawing the pointer there, off the drawing area.
        // The client area starts 10 units above and left of the drawing area.
        wayland_.Pointer(left_ + Scale * (500 - 10), top_ + Scale * (330 - 10), 1);
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            wayland_.WaitForExit(pid_, 10);
        }
    }

    // The compositor passes the keys on to the window in order, so the next keys or the next look
    // at the screen need no pause.
    void Keys(const std::string &keys) { wayland_.Keys(keys); }
    Picture Area(const QImage &shot) const { return ShownPicture(shot, left_, top_, Side); }

    WaylandDisplay wayland_{Scale};
    pid_t pid_ = -1;
    int left_ = 0, top_ = 0;
};

TEST_F(WaylandScaleTest, APressIsDrawnWithTheDevicesPixels) {
    // The window and its controls are laid out in the output's units: twice as many pixels.
    EXPECT_GE(WaylandDisplay::Drawn(wayland_.Screenshot()).width(), Scale * 633);

    // Angle 45 from the keyboard, then Enter on "Rotate".
    Keys("Tab Tab Tab");
    Keys("Down Down");
    Keys("shift+Tab shift+Tab shift+Tab");
    Keys("Return");
    const PressLook look{45, clBlack, clWhite, 4, 96, Scale};
    QImage shot;
    EXPECT_TRUE(WaitUntil("the turned cell, its place and its ink, at twice the size", [&] {
        shot = wayland_.Screenshot();
        return ShowsPress(Area(shot), look);
    }));
    const Picture area = Area(shot);
    EXPECT_LT(RepeatedLineShare(area, true), 0.05) << "rows repeated: an enlarged picture";
    EXPECT_LT(RepeatedLineShare(area, false), 0.05) << "columns repeated: an enlarged picture";

    const ScaledDown down = CompareScaledDown(area, PictureOf(*ExpectedPress(DefaultString, 45, clBlack, clWhite)));
    EXPECT_NEAR(down.InkRatio, 1.0, 0.05) << "scaled down, the ink of the press at ratio 1";
    EXPECT_LT(down.Difference, 0.15) << "in the same places";
    EXPECT_LT(down.FarOff, 20);

    // And exactly what the drawing core draws for the press on a picture of ratio 2.
    TBitmap expected;
    expected.SetSize(Side, Side);
    expected.SetPixelRatio(Scale);
    Press(expected, 45, clBlack, clWhite);
    EXPECT_EQ(DifferingShownPixels(shot, left_, top_, expected), 0);
}

} // namespace
