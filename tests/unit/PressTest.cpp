/*
 * Presses text onto a bitmap surface at many angles and checks what is left behind: the font
 * record on the canvas, the number of live font handles and the pixels themselves. Press does the
 * drawing, and the tests then read the surface's canvas or pass its pixels to the probe helpers.
 * Handle and file counts are compared with a baseline read earlier in the same test, not with
 * fixed numbers.
 */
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
    // The heights are those of 24 points: 24 * 96 / 72 = 32 and 24 * 120 / 72 = 40, negative
    // because they measure the em and not the cell.
    struct {
        int ppi, height;
    } const cases[] = {{96, -32}, {120, -40}};
    for (const auto &c : cases) {
        tw::test::TestPlatform screen(tw::test::WithPixelsPerInch(c.ppi));
        Surface surface;
        Press(surface.bitmap, 45, clBlack, clWhite);
        LOGFONTA lf;
        // Filling with 0xCD makes a field that GetObjectA leaves unwritten stand out from the
        // expected record. The 60 it must return is the full size of a LOGFONTA.
        std::memset(&lf, 0xCD, sizeof lf);
        ASSERT_EQ(GetObjectA(surface.bitmap.Canvas->Font->Handle, sizeof lf, &lf), 60);
        SCOPED_TRACE(c.ppi);
        ExpectPressRecord(lf, c.height, 45);
    }
}

TEST_F(PressTest, ExactlyOneTurnedFontHandleLivesBetweenPresses) {
    // Read before the surface exists, so the handle of the surface's own font is part of what is
    // counted.
    const std::size_t before = LiveFontHandleCount();
    {
        Surface surface;
        for (int i = 0; i < 10000; ++i) {
            Press(surface.bitmap, Angles[i % std::size(Angles)], clBlack, clWhite);
            // Checking the first presses one by one shows where a leak starts; the count after the
            // loop covers the rest.
            if (i < 20) {
                ASSERT_EQ(LiveFontHandleCount(), before + 1) << "after press " << i;
            }
        }
        EXPECT_EQ(LiveFontHandleCount(), before + 1);
        LOGFONTA lf;
        ASSERT_TRUE(GetFontRecord(surface.bitmap.Canvas->Font->Handle, lf));
        // The last press has i = 9999. Escapement is in tenths of a degree, so an angle of 45
        // reads 450.
        EXPECT_EQ(lf.lfEscapement, Angles[9999 % std::size(Angles)] * 10);
    }
    EXPECT_EQ(LiveFontHandleCount(), before) << "the surface's font deletes it at the end";
}

TEST_F(PressTest, AtEveryAngleTheInkLiesInTheTurnedCellAndFillsIt) {
    for (int angle : Angles) {
        Surface surface;
        Press(surface.bitmap, angle, clBlack, clWhite);
        EXPECT_EQ(surface.bitmap.Canvas->TextWidth(DefaultString), 4 * 32) << "four characters of a 32-pixel em";
        EXPECT_EQ(surface.bitmap.Canvas->TextHeight(DefaultString), 35) << "the Kai face's cell at a 32-pixel em";
        EXPECT_TRUE(ShowsPress(PictureOf(surface.bitmap), {angle, clBlack, clWhite}));
    }
}

TEST_F(PressTest, ZeroAndThreeHundredSixtyGiveTheSamePicture) {
    Surface zero, full;
    Press(zero.bitmap, 0, clBlack, clWhite);
    Press(full.bitmap, 360, clBlack, clWhite);
    EXPECT_EQ(PixelsOf(zero.bitmap), PixelsOf(full.bitmap));
}

TEST_F(PressTest, QuarterTurnsLieOnTheirSidesOfTheCentre) {
    // Angles turn counterclockwise while y grows downward: at 90 the line runs up from the centre
    // with its cell to the right, hence right but not below.
    struct {
        int angle;
        bool right, below; // where the ink lies relative to the centre (206, 206)
    } const cases[] = {{0, true, true}, {90, true, false}, {180, false, false}, {270, false, true}};
    for (const auto &c : cases) {
        Surface surface;
        Press(surface.bitmap, c.angle, clBlack, clWhite);
        const auto ink = InkedPixels(surface.bitmap, 0xFFFFFF, 0, 0, 0);
        ASSERT_FALSE(ink.empty());
        // These start values lie just outside the 413-pixel surface, so the first ink pixel
        // replaces all four.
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
        // Unturned, the text measures 128 by 35 pixels, which leaves room for glyph margins under
        // both limits.
        EXPECT_LT(horizontal ? maxY - minY : maxX - minX, 40) << c.angle;
        EXPECT_GT(horizontal ? maxX - minX : maxY - minY, 100) << c.angle;
    }
}

TEST_F(PressTest, TwoPressesGiveThePictureOfOneAndANewAngleReplacesTheOld) {
    Surface once, twice, changed;
    Press(once.bitmap, 135, clNavy, clCream);
    Press(twice.bitmap, 135, clNavy, clCream);
    Press(twice.bitmap, 135, clNavy, clCream);
    // The press at 30 puts ink where 135 has none, so any of it that survives breaks the
    // comparison.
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
    // Without cached glyphs the next press has to build them again, and must do so from faces
    // already open.
    ClearGlyphCacheForTesting();
    Press(surface.bitmap, 45, clBlack, clWhite);
    EXPECT_EQ(FontFileOpenCountForTesting(), opened);
}

} // namespace
