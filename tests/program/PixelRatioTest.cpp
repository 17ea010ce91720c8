// The program's window on a screen of device pixel ratio 1, 1.5 and 2 (the ratio set through the
// image's test seam): the drawing area is drawn at the device's resolution, one picture pixel per
// device pixel, and looks as at ratio 1, only finer.
#include "Press.h"
#include "ShownPixels.h"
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

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

class PixelRatioTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        SetDevicePixelRatioForTesting(0);
    }

    // The window made and shown on a screen of that ratio, and "Rotate" pressed at the angle.
    const TBitmap &PressAt(double ratio, int angleIndex) {
        SetDevicePixelRatioForTesting(ratio);
        Application->CreateForm<TForm1>(&Form1);
        Form1->Show();
        QApplication::processEvents();
        Form1->ComboBox1->ItemIndex = angleIndex;
        QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
        QApplication::processEvents();
        return *Form1->Image1->Picture;
    }

    // What the drawing area shows on a screen of that ratio, in device pixels.
    static QImage Shown(double ratio) {
        QWidget *widget = Form1->Image1->Widget();
        QImage shot(QSize(int(std::lround(widget->width() * ratio)), int(std::lround(widget->height() * ratio))),
                    QImage::Format_RGB32);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::magenta);
        widget->render(&shot);
        return shot;
    }
};

int Grey(QRgb p) { return qGreen(p); }

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
InkBox InkBoxOf(const QImage &shot) {
    InkBox box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Of the neighbouring rows (or columns) across the ink that both carry ink, the share that are
// the same pixel for pixel: an enlarged picture repeats every second row at ratio 2 and every
// third at 1.5; a picture drawn at the device's resolution hardly ever does.
double RepeatedLines(const QImage &shot, bool rows) {
    const InkBox box = InkBoxOf(shot);
    const int first = rows ? box.top : box.left, last = rows ? box.bottom : box.right;
    const int from = rows ? box.left : box.top, to = rows ? box.right : box.bottom;
    auto at = [&](int line, int i) { return shot.pixel(rows ? i : line, rows ? line : i) & 0xFFFFFF; };
    auto inked = [&](int line) {
        for (int i = from; i <= to; ++i)
            if (at(line, i) != 0xFFFFFF) return true;
        return false;
    };
    int pairs = 0, repeated = 0;
    for (int line = first; line < last; ++line) {
        if (!inked(line) || !inked(line + 1)) continue;
        ++pairs;
        bool same = true;
        for (int i = from; i <= to && same; ++i) same = at(line, i) == at(line + 1, i);
        repeated += same;
    }
    return pairs == 0 ? 1.0 : double(repeated) / pairs;
}

struct RatioCase {
    const char *name;
    double ratio;
    int side; // the picture's pixels each way
};
const RatioCase Ratios[] = {{"ratio 1", 1, 413}, {"ratio 1.5", 1.5, 620}, {"ratio 2", 2, 826}};

TEST_F(PixelRatioTest, ThePictureHasOnePixelPerDevicePixelAndTheInkLiesInTheScaledCell) {
    for (const RatioCase &c : Ratios) {
        SCOPED_TRACE(c.name);
        const int angle = 45;
        const TBitmap &surface = PressAt(c.ratio, 2);
        // The program's values are those of ratio 1; the picture has the device's pixels.
        EXPECT_EQ(Form1->Image1->Width(), 413);
        EXPECT_EQ(Form1->Image1->Height(), 413);
        EXPECT_EQ(Form1->Panel1->Width(), 417);
        ASSERT_EQ(surface.GetWidth(), c.side);
        ASSERT_EQ(surface.GetHeight(), c.side);

        const QImage shot = Shown(c.ratio);
        EXPECT_EQ(DifferingShownPixels(shot, 0, 0, surface), 0) << "shown pixel for pixel";
        EXPECT_LT(RepeatedLines(shot, true), 0.05) << "rows repeated";
        EXPECT_LT(RepeatedLines(shot, false), 0.05) << "columns repeated";

        // The turned cell at ratio 1, scaled: corner at the centre, the width and height of the
        // string as the program measures it.
        TCanvas *canvas = Form1->Image1->Canvas;
        const double w = canvas->TextWidth(DefaultString) * c.ratio, h = canvas->TextHeight(DefaultString) * c.ratio;
        const double px = 206 * c.ratio, py = 206 * c.ratio;
        const double a = angle * std::numbers::pi / 180, ux = std::cos(a), uy = -std::sin(a);
        double sMax = 0, tMax = 0;
        int ink = 0;
        for (int y = 0; y < surface.GetHeight(); ++y)
            for (int x = 0; x < surface.GetWidth(); ++x) {
                if (surface.GetPixel(x, y) == 0xFFFFFF) continue;
                const double dx = x + 0.5 - px, dy = y + 0.5 - py;
                const double s = dx * ux + dy * uy, t = dx * -uy + dy * ux;
                ASSERT_TRUE(s > -1.5 && s < w + 1.5 && t > -1.5 && t < h + 1.5) << x << "," << y;
                sMax = std::max(sMax, s);
                tMax = std::max(tMax, t);
                ++ink;
            }
        EXPECT_GT(sMax, w - 8 * c.ratio) << "the string runs the length of the cell";
        EXPECT_GT(tMax, h - 8 * c.ratio) << "and reaches down to its bottom";
        EXPECT_GT(ink, 400 * c.ratio * c.ratio);
        delete Form1;
        Form1 = nullptr;
    }
}

// A press at ratio 2, each 2 × 2 block averaged in linear light, is the press at ratio 1 but for
// the rounding of edges.
TEST_F(PixelRatioTest, APressAtRatioTwoScaledDownIsThePressAtRatioOne) {
    auto linear = [](int v) { const double c = v / 255.0; return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto encoded = [](double l) { return 255 * (l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055); };
    for (int angleIndex : {0, 2, 6, 10}) {
        SCOPED_TRACE("angle index " + std::to_string(angleIndex));
        PressAt(1, angleIndex);
        const QImage one = Shown(1);
        delete Form1;
        Form1 = nullptr;
        PressAt(2, angleIndex);
        const QImage two = Shown(2);
        ASSERT_EQ(two.width(), 2 * one.width());
        double difference = 0, inkOne = 0, inkTwo = 0;
        int far = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                const double l = (linear(Grey(two.pixel(2 * x, 2 * y))) + linear(Grey(two.pixel(2 * x + 1, 2 * y))) +
                                  linear(Grey(two.pixel(2 * x, 2 * y + 1))) + linear(Grey(two.pixel(2 * x + 1, 2 * y + 1)))) / 4;
                const double down = encoded(l), ref = Grey(one.pixel(x, y));
                difference += std::abs(down - ref);
                far += std::abs(down - ref) > 128;
                inkOne += 255 - ref;
                inkTwo += 255 - down;
            }
        EXPECT_NEAR(inkTwo / inkOne, 1.0, 0.05) << "the same ink";
        EXPECT_LT(difference / inkOne, 0.15) << "in the same places";
        EXPECT_LT(far, 20) << "no pixel far off";
        delete Form1;
        Form1 = nullptr;
    }
}

// The window moves to a screen of another ratio: the next use of the canvas resamples the
// picture, keeping what it shows, and the next press is drawn at the new ratio as if it had been
// the ratio from the start.
TEST_F(PixelRatioTest, WhenTheRatioChangesThePictureIsKeptAndTheNextPressIsSharp) {
    PressAt(1, 2);
    const QImage before = Shown(1);
    SetDevicePixelRatioForTesting(2);
    Form1->Image1->Canvas->Brush->Color = clWhite;
    const TBitmap &surface = *Form1->Image1->Picture;
    ASSERT_EQ(surface.GetWidth(), 826);
    double inkBefore = 0, inkAfter = 0;
    for (int y = 0; y < 413; ++y)
        for (int x = 0; x < 413; ++x) inkBefore += 255 - Grey(before.pixel(x, y));
    for (int y = 0; y < 826; ++y)
        for (int x = 0; x < 826; ++x) inkAfter += 255 - double(surface.GetPixel(x, y) & 0xFF);
    EXPECT_NEAR(inkAfter / 4 / inkBefore, 1.0, 0.1) << "the picture is kept, enlarged";

    QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
    TBitmap fresh;
    fresh.SetSize(826, 826);
    fresh.SetPixelRatio(2);
    Press(fresh, 45, clBlack, clWhite);
    EXPECT_EQ(DifferingPixels(surface, fresh), 0);
    EXPECT_LT(RepeatedLines(Shown(2), true), 0.05);
}

} // namespace
