// The program's window on a screen of device pixel ratio 1, 1.5 and 2 (the ratio set through the
// image's test seam): the drawing area is drawn at the device's resolution, one picture pixel per
// device pixel, and looks as at ratio 1, only finer.
#include "FormTest.h"
#include "Press.h"
#include "ShownPixels.h"
#include "TestPlatform.h"
#include "Unit1.h"
#include "app/Application.h"
#include "controls/TImage.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

class PixelRatioTest : public FormTest {
protected:
    void SetUp() override { Platform(tw::test::WithDevicePixelRatio([this] { return ratio_; })); }

    // The window made and shown on a screen of that ratio, and "Rotate" pressed at the angle.
    const TBitmap &PressAt(double ratio, int angleIndex) {
        ratio_ = ratio;
        CreateShown();
        Form1->ComboBox1->ItemIndex = angleIndex;
        QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
        QApplication::processEvents();
        return *Form1->Image1->Picture;
    }

    // What the drawing area shows on a screen of that ratio, in device pixels.
    static Picture Shown(double ratio) {
        QWidget *widget = Form1->Image1->Widget();
        QImage shot(QSize(int(std::lround(widget->width() * ratio)), int(std::lround(widget->height() * ratio))),
                    QImage::Format_RGB32);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::magenta);
        widget->render(&shot);
        return ShownPicture(shot, 0, 0, shot.width());
    }

    double ratio_ = 1;
};

struct RatioCase {
    const char *name;
    double ratio;
    int side; // the picture's pixels each way
};
const RatioCase Ratios[] = {{"ratio 1", 1, 413}, {"ratio 1.5", 1.5, 620}, {"ratio 2", 2, 826}};

TEST_F(PixelRatioTest, ThePictureHasOnePixelPerDevicePixelAndShowsThePressScaled) {
    for (const RatioCase &c : Ratios) {
        SCOPED_TRACE(c.name);
        const TBitmap &surface = PressAt(c.ratio, 2);
        // The program's values are those of ratio 1; the picture has the device's pixels.
        EXPECT_EQ(Form1->Image1->Width(), 413);
        EXPECT_EQ(Form1->Image1->Height(), 413);
        EXPECT_EQ(Form1->Panel1->Width(), 417);
        ASSERT_EQ(surface.GetWidth(), c.side);
        ASSERT_EQ(surface.GetHeight(), c.side);

        const Picture shown = Shown(c.ratio);
        EXPECT_EQ(shown.Pixels, PictureOf(surface).Pixels) << "shown pixel for pixel";
        EXPECT_LT(RepeatedLineShare(shown, true), 0.05) << "rows repeated";
        EXPECT_LT(RepeatedLineShare(shown, false), 0.05) << "columns repeated";
        // The turned cell, its place and its ink, all scaled by the ratio.
        EXPECT_TRUE(ShowsPress(shown, {45, clBlack, clWhite, 4, 96, c.ratio}));
        FreeForm();
    }
}

// A press at ratio 2, each 2 × 2 block averaged in linear light, is the press at ratio 1 but for
// the rounding of edges.
TEST_F(PixelRatioTest, APressAtRatioTwoScaledDownIsThePressAtRatioOne) {
    for (int angleIndex : {0, 2, 6, 10}) {
        SCOPED_TRACE("angle index " + std::to_string(angleIndex));
        PressAt(1, angleIndex);
        const Picture one = Shown(1);
        FreeForm();
        PressAt(2, angleIndex);
        const ScaledDown down = CompareScaledDown(Shown(2), one);
        EXPECT_NEAR(down.InkRatio, 1.0, 0.05) << "the same ink";
        EXPECT_LT(down.Difference, 0.15) << "in the same places";
        EXPECT_LT(down.FarOff, 20) << "no pixel far off";
        FreeForm();
    }
}

// The window moves to a screen of another ratio: the next use of the canvas resamples the
// picture, keeping what it shows, and the next press is drawn at the new ratio as if it had been
// the ratio from the start.
TEST_F(PixelRatioTest, WhenTheRatioChangesThePictureIsKeptAndTheNextPressIsSharp) {
    PressAt(1, 2);
    const Picture before = Shown(1);
    ratio_ = 2;
    Form1->Image1->Canvas->Brush->Color = clWhite;
    const TBitmap &surface = *Form1->Image1->Picture;
    ASSERT_EQ(surface.GetWidth(), 826);
    EXPECT_NEAR(CompareScaledDown(Shown(2), before).InkRatio, 1.0, 0.1) << "the picture is kept, enlarged";

    QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
    TBitmap fresh;
    fresh.SetSize(826, 826);
    fresh.SetPixelRatio(2);
    Press(fresh, 45, clBlack, clWhite);
    EXPECT_EQ(DifferingPixels(surface, fresh), 0);
    EXPECT_LT(RepeatedLineShare(Shown(2), true), 0.05);
}

} // namespace
