#include "PixelProbe.h"
#include "Press.h"

#include "TestPlatform.h"
#include "graphics/Screen.h"
#include "graphics/TCanvas.h"
#include "win32/WinGdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

class PressTest : public ::testing::Test {};

TEST_F(PressTest, BuildsTheTurnedRecordFromTheCanvasFont) {
    struct {
        int ppi, height;
    } const cases[] = {{96, -32}, {120, -40}};
    for (const auto &c : cases) {
        tw::test::TestPlatform screen(tw::test::WithPixelsPerInch(c.ppi));
        Surface surface;
        Press(surface.bitmap, 45, clBlack, clWhite);
        LOGFONTA lf;
        std::memset(&lf, 0xCD, sizeof lf);
        ASSERT_EQ(GetObjectA(surface.bitmap.Canvas->Font->Handle, sizeof lf, &lf), 60);
        SCOPED_TRACE(c.ppi);
        ExpectPressRecord(lf, c.height, 45);
    }
}

TEST_F(PressTest, ExactlyOneTurnedFontHandleLivesBetweenPresses) {
    const std::size_t before = LiveFontHandleCount();
    {
        Surface surface;
        for (int i = 0; i < 10000; ++i) {
            Press(surface.bitmap, Angles[i % std::size(Angles)], clBlack, clWhite);
            if (i < 20) {
                ASSERT_EQ(LiveFontHandleCount(), before + 1) << "after press " << i;
            }
        }
        EXPECT_EQ(LiveFontHandleCount(), before + 1);
        LOGFONTA lf;
        ASSERT_TRUE(GetFontRecord(surface.bitmap.Canvas->Font->Handle, lf));
        EXPECT_EQ(lf.lfEscapement, Angles[9999 % std::size(Angles)] * 10);
    }
    EXPECT_EQ(LiveFontHandleCount(), before) << "the surface's font deletes it at the end";
}

// The turned cell of the default string: its width along the baseline and its height across.
struct Cell {
    double w, h;
};
Cell CellOf(TBitmap &surface) {
    TCanvas *canvas = surface.Canvas;
    return {double(canvas->TextWidth(DefaultString)), double(canvas->TextHeight(DefaultString))};
}

TEST_F(PressTest, AtEveryAngleTheInkLiesInTheTurnedCellAndFillsIt) {
    for (int angle : Angles) {
        Surface surface;
        Press(surface.bitmap, angle, clBlack, clWhite);
        const Cell cell = CellOf(surface.bitmap);
        ASSERT_GT(cell.w, 100) << "four characters of a 32-pixel em";
        ASSERT_GE(cell.h, 32);
        const auto ink = InkedPixels(surface.bitmap, 0xFFFFFF, angle, 206, 206);
        ASSERT_GT(ink.size(), 400u) << angle;
        double sMax = -1e9, tMax = -1e9, sMin = 1e9, tMin = 1e9;
        for (const InkedPixel &p : ink) {
            ASSERT_GE(p.s, -1) << "angle " << angle << " at " << p.x << "," << p.y;
            ASSERT_LE(p.s, cell.w + 1) << "angle " << angle << " at " << p.x << "," << p.y;
            ASSERT_GE(p.t, -1) << "angle " << angle << " at " << p.x << "," << p.y;
            ASSERT_LE(p.t, cell.h + 1) << "angle " << angle << " at " << p.x << "," << p.y;
            sMax = std::max(sMax, p.s);
            tMax = std::max(tMax, p.t);
            sMin = std::min(sMin, p.s);
            tMin = std::min(tMin, p.t);
        }
        // The glyphs span the cell: the first starts near P, the last ends near the far side
        // (within its side bearing, under a quarter em), and the ink reaches from near the top
        // of the cell to near its bottom.
        EXPECT_LT(sMin, 8) << angle;
        EXPECT_GT(sMax, cell.w - 8) << angle;
        EXPECT_LT(tMin, 8) << angle;
        EXPECT_GT(tMax, cell.h - 8) << angle;
    }
}

TEST_F(PressTest, ZeroAndThreeHundredSixtyGiveTheSamePicture) {
    Surface zero, full;
    Press(zero.bitmap, 0, clBlack, clWhite);
    Press(full.bitmap, 360, clBlack, clWhite);
    EXPECT_EQ(PixelsOf(zero.bitmap), PixelsOf(full.bitmap));
}

TEST_F(PressTest, QuarterTurnsLieOnTheirSidesOfTheCentre) {
    struct {
        int angle;
        bool right, below; // where the ink lies relative to the centre (206, 206)
    } const cases[] = {{0, true, true}, {90, true, false}, {180, false, false}, {270, false, true}};
    for (const auto &c : cases) {
        Surface surface;
        Press(surface.bitmap, c.angle, clBlack, clWhite);
        const auto ink = InkedPixels(surface.bitmap, 0xFFFFFF, 0, 0, 0);
        ASSERT_FALSE(ink.empty());
        int minX = 413, maxX = -1, minY = 413, maxY = -1;
        for (const InkedPixel &p : ink) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_TRUE(c.right ? minX >= 205 : maxX <= 206) << c.angle << ": x " << minX << ".." << maxX;
        EXPECT_TRUE(c.below ? minY >= 205 : maxY <= 206) << c.angle << ": y " << minY << ".." << maxY;
        // The long side runs along the line: across it the ink spans less than a cell height.
        const bool horizontal = c.angle % 180 == 0;
        EXPECT_LT(horizontal ? maxY - minY : maxX - minX, 40) << c.angle;
        EXPECT_GT(horizontal ? maxX - minX : maxY - minY, 100) << c.angle;
    }
}

TEST_F(PressTest, TwoPressesGiveThePictureOfOneAndANewAngleReplacesTheOld) {
    Surface once, twice, changed;
    Press(once.bitmap, 135, clNavy, clCream);
    Press(twice.bitmap, 135, clNavy, clCream);
    Press(twice.bitmap, 135, clNavy, clCream);
    Press(changed.bitmap, 30, clNavy, clCream);
    Press(changed.bitmap, 135, clNavy, clCream);
    EXPECT_EQ(PixelsOf(once.bitmap), PixelsOf(twice.bitmap));
    EXPECT_EQ(PixelsOf(once.bitmap), PixelsOf(changed.bitmap));
}

TEST_F(PressTest, FacesAreOpenedOncePerProcess) {
    Surface surface;
    Press(surface.bitmap, 0, clBlack, clWhite);
    const std::size_t opened = FontFileOpenCountForTesting();
    for (int round = 0; round < 3; ++round)
        for (int angle : Angles) Press(surface.bitmap, angle, clBlack, clWhite);
    ClearGlyphCacheForTesting();
    Press(surface.bitmap, 45, clBlack, clWhite);
    EXPECT_EQ(FontFileOpenCountForTesting(), opened);
}

} // namespace
