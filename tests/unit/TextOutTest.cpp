/*
 * Draws text through the canvas and checks face matching, measurement, blending, background cells,
 * clipping and extreme coordinates. Most tests start with Press, which fills the surface and
 * leaves a turned font on the canvas; passing it an empty text gives that setup without glyphs,
 * ready for a TextOut of the test's own. InkedPixels then lists the pixels that differ from the
 * fill, with their distance along and across the turned line when given the angle and starting
 * point. A brush colour written after Press makes the brush solid, so the text's cell is filled as
 * well.
 */
#include "PixelProbe.h"
#include "Press.h"

#include "TestPlatform.h"
#include "graphics/TCanvas.h"
#include "win32/CodePage.h"
#include "win32/WinGdi.h"
#include "win32/WinUser.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using tw::test::TestPlatform;

// Each test draws in a platform context of its own, whatever it changes there.
class TextOut : public ::testing::Test {
protected:
    TestPlatform platform_;
};

LOGFONTA Record(const char *face, BYTE precision = OUT_TT_ONLY_PRECIS, LONG height = -32) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = precision;
    // The record starts zeroed and the copy stops one byte short, so the name is terminated even
    // when cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Draws the text with the turned font of a press, on the surface as it is.
void Draw(TBitmap &surface, const AnsiString &text, TColor color, int angle = 0, int x = 206, int y = 206) {
    Press(surface, angle, color, clWhite, "");
    // Writing the colour keeps the font's handle and so its turn; writing the size or name here
    // would drop both.
    surface.Canvas->Font->Color = color;
    surface.Canvas->TextOut(x, y, text);
}

TEST_F(TextOut, TheKaiFaceStandsInForItsNameAndTrueTypeOnlyIsHonoured) {
    EXPECT_EQ(MatchedFamilyForTesting(Record(KaiFaceName.c_str())), "AR PL UKai TW");
    EXPECT_EQ(MatchedFamilyForTesting(Record("DejaVu Sans")), "DejaVu Sans");
    // Nimbus Sans exists here only as Type 1 and CFF faces.
    EXPECT_EQ(MatchedFamilyForTesting(Record("Nimbus Sans", OUT_DEFAULT_PRECIS)), "Nimbus Sans");
    // Asking for TrueType only must reject a face that the same name finds under default
    // precision. An unknown name still has to yield some family.
    EXPECT_NE(MatchedFamilyForTesting(Record("Nimbus Sans", OUT_TT_ONLY_PRECIS)), "Nimbus Sans");
    EXPECT_NE(MatchedFamilyForTesting(Record("No Such Face Anywhere")), "");
}

TEST_F(TextOut, NegativeHeightIsTheEmAndPositiveTheCell) {
    TBitmap surface;
    surface.SetSize(10, 10);
    TFont *font = surface.Canvas->Font;
    font->Name = KaiFaceName;
    font->Height = -32;
    // Measured once and used as the yardstick: the em doubles from 32 to 64, and the cell must
    // double with it to within a pixel of rounding.
    const int cell = surface.Canvas->TextHeight("A");
    EXPECT_GT(cell, 32) << "the cell exceeds the em by the internal leading";
    EXPECT_LT(cell, 48);
    font->Height = -64;
    EXPECT_NEAR(surface.Canvas->TextHeight("A"), 2 * cell, 1);
    // A positive height is the cell itself, internal leading included, so TextHeight returns it
    // almost unchanged.
    font->Height = 40;
    EXPECT_NEAR(surface.Canvas->TextHeight("A"), 40, 1);
    font->Height = -32;
    // Four ideographs, each a full em wide.
    EXPECT_NEAR(surface.Canvas->TextWidth(DefaultString), 4 * 32, 1);
    EXPECT_EQ(surface.Canvas->TextWidth(""), 0);
}

TEST_F(TextOut, TransparentTextTouchesNoPixelOutsideTheGlyphs) {
    for (int angle : {0, 45, 90, 210}) {
        // Where the glyphs lie: white on black, where even the faintest coverage shows (in
        // linear light it would vanish near white).
        Surface mask;
        Press(mask.bitmap, angle, clWhite, clBlack);
        // The same text in red over a pattern.
        Surface patterned;
        Press(patterned.bitmap, angle, clRed, clWhite, "");
        // Neighbours in a row differ by 613, so a misplaced write is unlikely to match what was
        // there. The largest value, 412 * 613 + 412 * 7 = 255440, stays below 2^24 and leaves the
        // alpha byte alone.
        for (int y = 0; y < 413; ++y)
            for (int x = 0; x < 413; ++x) patterned.bitmap.ScanLine(y)[x] = 0xFF000000u | std::uint32_t(x * 613 + y * 7);
        const auto before = PixelsOf(patterned.bitmap);
        patterned.bitmap.Canvas->TextOut(206, 206, DefaultString);
        int changed = 0;
        for (int y = 0; y < 413; ++y)
            for (int x = 0; x < 413; ++x) {
                const bool glyph = mask.bitmap.GetPixel(x, y) != 0x000000;
                const bool same = patterned.bitmap.ScanLine(y)[x] == before[std::size_t(y) * 413 + x];
                // Just the pixels outside the glyphs must be unchanged; those inside are counted,
                // and the count proves that text was drawn at all.
                if (!glyph) {
                    ASSERT_TRUE(same) << "angle " << angle << " pixel " << x << "," << y;
                }
                changed += !same;
            }
        EXPECT_GT(changed, 400) << angle;
    }
}

TEST_F(TextOut, FullCoverageIsTheTextColourAndTheBackgroundColourLeavesTheFill) {
    for (const TColorName &entry : ColorNames) {
        // These two stand for no definite colour, so there is no RGB value to look for.
        if (entry.Value == clNone || entry.Value == clDefault) continue;
        for (int angle : {0, 150}) {
            Surface surface;
            Press(surface.bitmap, angle, entry.Value, clWhite);
            const COLORREF want = ColorToRGB(entry.Value);
            // White text on white must leave no trace, which also covers system colours that
            // resolve to white. The continue ends this angle and not the entry, so the check of
            // the colour on itself still runs.
            if (want == 0xFFFFFF) {
                EXPECT_EQ(InkedPixels(surface.bitmap, 0xFFFFFF, 0, 0, 0).size(), 0u) << entry.Name;
                continue;
            }
            // Counts exact matches: pixels on glyph edges are blends, while fully covered ones
            // must carry the text colour unaltered.
            int solid = 0;
            for (int y = 0; y < 413; ++y)
                for (int x = 0; x < 413; ++x) solid += surface.bitmap.GetPixel(x, y) == want;
            EXPECT_GT(solid, 50) << entry.Name << " at " << angle;
        }
        Surface same;
        // Blending a colour with itself has to return it exactly, so even a rounding error of one
        // shows up as ink.
        Press(same.bitmap, 45, entry.Value, entry.Value);
        const COLORREF fill = ColorToRGB(entry.Value);
        EXPECT_EQ(InkedPixels(same.bitmap, fill, 0, 0, 0).size(), 0u) << entry.Name << " on itself";
    }
}

TEST_F(TextOut, AnEmptyStringDrawsNothing) {
    Surface surface;
    Press(surface.bitmap, 30, clBlack, clYellow, "");
    EXPECT_EQ(InkedPixels(surface.bitmap, 0x00FFFF, 0, 0, 0).size(), 0u);
    // The brush is solid now, but an empty text has a width of 0 and so no cell to fill. In
    // GetPixel's layout yellow is 0x00FFFF.
    surface.bitmap.Canvas->Brush->Color = clRed;
    surface.bitmap.Canvas->TextOut(206, 206, "");
    EXPECT_EQ(InkedPixels(surface.bitmap, 0x00FFFF, 0, 0, 0).size(), 0u) << "not even a solid background";
}

TEST_F(TextOut, ASystemColourIsResolvedWhenDrawnAndKeptAfterwards) {
    const int index = COLOR_WINDOWTEXT;
    const COLORREF green = 0x0000C000, blue = 0x00C00000;
    SetSysColors(1, &index, &green);
    Surface surface;
    Press(surface.bitmap, 60, clWindowText, clWhite);
    // The scheme changes after the press, so any blue pixel would mean that the picture looked the
    // colour up again.
    SetSysColors(1, &index, &blue);
    int greenPixels = 0, bluePixels = 0;
    for (int y = 0; y < 413; ++y)
        for (int x = 0; x < 413; ++x) {
            greenPixels += surface.bitmap.GetPixel(x, y) == green;
            bluePixels += surface.bitmap.GetPixel(x, y) == blue;
        }
    EXPECT_GT(greenPixels, 50);
    EXPECT_EQ(bluePixels, 0);
}

TEST_F(TextOut, ASolidBrushFillsTheTurnedCellFirst) {
    for (int angle : {0, 30, 90, 225}) {
        Surface surface;
        Press(surface.bitmap, angle, clRed, clWhite, "");
        TCanvas *canvas = surface.bitmap.Canvas;
        canvas->Brush->Color = clRed; // same as the text: the cell must come out all red
        canvas->TextOut(206, 206, DefaultString);
        const double w = canvas->TextWidth(DefaultString), h = canvas->TextHeight(DefaultString);
        const auto ink = InkedPixels(surface.bitmap, 0xFFFFFF, angle, 206, 206);
        for (const InkedPixel &p : ink) {
            // Here s runs along the line and t across it, both from the starting point. One pixel
            // of slack on every side allows for pixels cut by a slanted edge.
            ASSERT_TRUE(p.s > -1 && p.s < w + 1 && p.t > -1 && p.t < h + 1) << angle << ": " << p.x << "," << p.y;
            ASSERT_EQ(surface.bitmap.GetPixel(p.x, p.y), 0x0000FFu);
        }
        // The ink should cover the cell's area, give or take an amount that grows with its
        // outline. For a cell of 128 by 35 that is 4480 pixels, give or take 326.
        EXPECT_NEAR(double(ink.size()), w * h, (w + h) * 2) << angle;
    }
}

TEST_F(TextOut, BadCodePageBytesAndMissingCharactersAreStillDrawn) {
    struct {
        const char *name;
        std::string text;
    } const cases[] = {
        {"lone lead byte", "\xA4"},
        {"bad trail byte", std::string("\xA4\x0A", 2)},
        {"undefined pair", "\x81\x41"},
        {"character the Kai face lacks (U+FFE3)", "\xA1\xC3"},
    };
    for (const auto &c : cases) {
        Surface surface;
        Draw(surface.bitmap, c.text, clBlack);
        // Undecodable bytes must show as something visible; which glyph they get is left open.
        EXPECT_GT(InkedPixels(surface.bitmap, 0xFFFFFF, 0, 0, 0).size(), 10u) << c.name;
    }
    // The stand-in face draws the missing character itself, not a missing-glyph box.
    TestPlatform utf8(tw::test::WithCodePage(CP_UTF8));
    Surface box, lacking;
    Draw(box.bitmap, "\xF4\x8F\xBF\xBD", clBlack); // U+10FFFD: no face has it
    Draw(lacking.bitmap, "\xEF\xBF\xA3", clBlack); // U+FFE3
    EXPECT_NE(PixelsOf(box.bitmap), PixelsOf(lacking.bitmap));
}

TEST_F(TextOut, AHundredThousandCharactersAreCutOffAtTheEdge) {
    AnsiString text;
    // Four characters, 25000 times. At 32 pixels each the line is 3.2 million pixels long, far
    // more than the surface or a 16-bit coordinate can hold.
    for (int i = 0; i < 25000; ++i) text += DefaultString;
    for (int angle : {0, 30, 180, 300}) {
        Surface surface;
        Press(surface.bitmap, angle, clBlack, clWhite, text);
        const auto ink = InkedPixels(surface.bitmap, 0xFFFFFF, angle, 206, 206);
        double sMax = 0;
        for (const InkedPixel &p : ink) {
            ASSERT_GE(p.s, -1) << "nothing wraps back before the start";
            // The cell is about 35 pixels high, so ink beyond 50 could come only from another
            // line.
            ASSERT_LE(p.t, 50) << "nothing wraps onto another line";
            sMax = std::max(sMax, p.s);
        }
        // From the centre at 206 the nearest edge is 206 pixels away, so the ink must reach nearly
        // that far at any angle.
        EXPECT_GT(sMax, 200) << "the line runs to the edge at " << angle;
    }
}

TEST_F(TextOut, TextIsClippedAtEveryEdge) {
    Surface surface(40, 30);
    // The text is about 128 by 35 pixels. Starting at -20, -20 it reaches to 108, 15 and so
    // crosses the left, top and right edges; starting at 25, 20 it crosses the right and bottom
    // ones.
    for (int x : {-20, 25}) {
        for (int y : {-20, 20}) {
            surface.bitmap.Canvas->Brush->Color = clWhite;
            surface.bitmap.Canvas->FillRect(Rect(0, 0, 40, 30));
            Draw(surface.bitmap, DefaultString, clBlack, 0, x, y);
            EXPECT_GT(InkedPixels(surface.bitmap, 0xFFFFFF, 0, 0, 0).size(), 0u) << x << "," << y;
        }
    }
    // Far outside in every direction: nothing, and no fault.
    for (int far : {-1000000, 1000000, INT32_MIN, INT32_MAX}) {
        Surface clean(40, 30);
        Draw(clean.bitmap, DefaultString, clBlack, 45, far, far);
        // Here x alone is far away while y stays on the surface, so the two directions have to be
        // clipped independently.
        Draw(clean.bitmap, DefaultString, clBlack, 300, far, 0);
        EXPECT_EQ(InkedPixels(clean.bitmap, 0xFFFFFF, 0, 0, 0).size(), 0u) << far;
    }
}

TEST_F(TextOut, ASolidCellNearTheEndsOfIntFillsNothingOutsideIt) {
    // Corners of the turned cell that lie beyond the range of int must neither wrap round into the
    // surface nor be converted out of range (the sanitizer build checks float-to-int casts).
    const struct {
        const char *name;
        int x, y;
    } places[] = {{"both at the top of int", INT32_MAX, INT32_MAX}, {"both at the bottom", INT32_MIN, INT32_MIN},
                  {"far left", INT32_MIN, 15},                        {"far below", 20, INT32_MAX},
                  {"far right and above", INT32_MAX, INT32_MIN}};
    // The turn decides which way the corners go: at 0 a cell of about 128 pixels starting at
    // INT32_MAX ends beyond the range, while at 135 it runs back to the left.
    for (int angle : {0, 45, 135, 225, 300}) {
        for (const auto &place : places) {
            Surface clean(40, 30);
            // An empty press leaves a white surface and the turned font, so any ink found
            // afterwards comes from the TextOut below.
            Press(clean.bitmap, angle, clBlack, clWhite, "");
            clean.bitmap.Canvas->Brush->Color = clRed; // a solid brush: the cell is filled first
            EXPECT_NO_THROW(clean.bitmap.Canvas->TextOut(place.x, place.y, DefaultString));
            EXPECT_EQ(InkedPixels(clean.bitmap, 0xFFFFFF, 0, 0, 0).size(), 0u) << place.name << " at " << angle;
        }
    }
}

} // namespace
