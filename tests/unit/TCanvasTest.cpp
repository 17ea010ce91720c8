/*
 * Draws on small and full-size bitmaps through their canvas and checks the result in two ways: as
 * pixels turned into character pictures or counts, and as the sentence that Describe gives. Brush
 * and font settings on the canvas decide what FillRect and TextOut do, and they persist from one
 * call to the next, so tests set them again before a drawing that depends on them. System colours
 * stay symbolic in the brush until a fill resolves them.
 */
#include "Press.h"

#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "win32/WinUser.h"

#include "TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The pixels of a small bitmap as a picture: '#' where the colour is, '.' elsewhere.
std::string Picture(const TBitmap &bitmap, COLORREF color) {
    // Rows run from top to bottom, each closed by a newline, so a failed comparison prints as a
    // readable picture. The colour is compared in GetPixel's layout, where clRed is 0x0000FF.
    std::string out;
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) out += bitmap.GetPixel(x, y) == color ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(FillRect, IncludesLeftAndTopExcludesRightAndBottomAndClips) {
    // Rect(1, 1, 3, 2) fills columns 1 and 2 of row 1. A rectangle whose right edge lies left of
    // its left edge, as in Rect(3, 1, 1, 2), fills nothing and is not swapped round.
    struct {
        TRect rect;
        const char *picture;
    } const cases[] = {
        {Rect(1, 1, 3, 2), "....\n.##.\n....\n"},
        {Rect(-5, -5, 2, 1), "##..\n....\n....\n"},
        {Rect(2, 1, 100, 100), "....\n..##\n..##\n"},
        {Rect(3, 1, 1, 2), "....\n....\n....\n"},
        {Rect(0, 0, 4, 3), "####\n####\n####\n"},
    };
    for (const auto &c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(4, 3);
        bitmap.Canvas->Brush->Color = clRed;
        bitmap.Canvas->FillRect(c.rect);
        EXPECT_EQ(Picture(bitmap, 0x0000FF), c.picture);
    }
}

// On a picture of pixel ratio 1.5 or 2, a rectangle covers its edges times the ratio, rounded,
// so rectangles that meet at ratio 1 still meet: no gap, no overlap.
TEST(FillRect, AtAPixelRatioCoversTheScaledRectangleAndNeighboursStillMeet) {
    // At 1.5 the edges 1 and 3 become 1.5 and 4.5, rounded to 2 and 5, so columns 2 to 4 are
    // filled. The height of 1 becomes 1.5, rounded to 2, so both ratios fill two rows.
    struct {
        const char *name;
        double ratio;
        const char *picture; // of Rect(1, 0, 3, 1) in an area 4 units wide and 1 high
    } const cases[] = {
        {"ratio 1.5", 1.5, "..###.\n..###.\n"},
        {"ratio 2", 2, "..####..\n..####..\n"},
    };
    for (const auto &c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(int(4 * c.ratio), 2);
        bitmap.SetPixelRatio(c.ratio);
        bitmap.Canvas->Brush->Color = clRed;
        bitmap.Canvas->FillRect(Rect(1, 0, 3, 1));
        EXPECT_EQ(Picture(bitmap, 0x0000FF), c.picture) << c.name;
        // Four neighbours of one unit each: every pixel filled exactly once.
        const TColor colours[] = {clRed, clLime, clBlue, clYellow};
        for (int i = 0; i < 4; ++i) {
            bitmap.Canvas->Brush->Color = colours[i];
            bitmap.Canvas->FillRect(Rect(i, 0, i + 1, 1));
        }
        // A pixel left white belongs to none of the four colours and lowers the sum. At 1.5 the
        // edges fall at 0, 2, 3, 5 and 6, giving widths 2, 1, 2 and 1: 6 columns in 2 rows, or 12
        // pixels.
        long covered = 0;
        for (TColor colour : colours) {
            const std::string picture = Picture(bitmap, ColorToRGB(colour));
            covered += std::count(picture.begin(), picture.end(), '#');
        }
        EXPECT_EQ(covered, 2L * bitmap.Width) << c.name;
    }
}

// A fill of the whole picture leaves every pixel in the fill's colour, whatever was drawn before
// and by whichever way: filled whole again in the same colour, the bitmap rewrites only what it
// knows was drawn since, so it must know of every way of drawing.
TEST(FillRect, AWholeFillCoversWhateverWasDrawnSinceTheLast) {
    // The last entry writes through the row pointer and makes no canvas call, so handing out the
    // row has to count as drawing.
    const struct {
        const char *name;
        std::function<void(TBitmap &)> draw;
    } cases[] = {
        {"text", [](TBitmap &b) { Press(b, 45, clBlack, clWhite); }},
        {"text on a solid brush",
         [](TBitmap &b) {
             Press(b, 300, clBlack, clWhite);
             b.Canvas->Brush->Color = clAqua;
             b.Canvas->TextOut(20, 300, DefaultString);
         }},
        {"text at pixel ratio 2",
         [](TBitmap &b) {
             b.SetPixelRatio(2);
             Press(b, 135, clRed, clWhite);
         }},
        {"a part filled in another colour",
         [](TBitmap &b) {
             b.Canvas->Brush->Color = clRed;
             b.Canvas->FillRect(Rect(400, 3, 413, 9));
         }},
        {"one pixel set through its row", [](TBitmap &b) { b.ScanLine(412)[0] = 0xFF102030u; }},
    };
    for (const auto &c : cases) {
        Surface surface;
        TCanvas *canvas = surface.bitmap.Canvas;
        canvas->Brush->Color = clWhite;
        // This first fill gives the bitmap a known whole colour, without which the second would
        // have no earlier fill to build on.
        canvas->FillRect(Rect(0, 0, 413, 413));
        c.draw(surface.bitmap);
        // One entry leaves the ratio at 2, where the same rectangle would mean 826 pixels a side.
        surface.bitmap.SetPixelRatio(1);
        // Drawing may have left the brush clear or in another colour; writing Color puts both
        // right.
        canvas->Brush->Color = clWhite;
        canvas->FillRect(Rect(0, 0, 413, 413));
        int left = 0;
        for (int y = 0; y < 413; ++y)
            for (int x = 0; x < 413; ++x) left += surface.bitmap.GetPixel(x, y) != 0xFFFFFF;
        EXPECT_EQ(left, 0) << c.name << ": pixels not filled";
    }
}

TEST(FillRect, ASystemColourIsResolvedWhenFilledAndKeptInThePicture) {
    tw::test::TestPlatform platform;
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    const int index = COLOR_BTNFACE;
    const COLORREF first = 0x0000AA00, second = 0x00BB0000;
    SetSysColors(1, &index, &first);
    bitmap.Canvas->Brush->Color = clBtnFace;
    bitmap.Canvas->FillRect(Rect(0, 0, 2, 2));
    // Changing the scheme after the fill must leave the picture alone, since pixels hold the
    // resolved value and not the index.
    SetSysColors(1, &index, &second);
    EXPECT_EQ(bitmap.GetPixel(1, 1), first);
}

TEST(Brush, ColourMakesItSolidAndAClearBrushFillsNothing) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    TBrush *brush = bitmap.Canvas->Brush;
    EXPECT_EQ(brush->Style, bsSolid);
    EXPECT_EQ(brush->Color, clWhite);
    brush->Style = bsClear;
    bitmap.Canvas->FillRect(Rect(0, 0, 2, 2));
    brush->Color = clBlue;
    EXPECT_EQ(brush->Style, bsSolid);
    // Blue is already set, so a fill by this clear brush would show up against the white picture.
    brush->Style = bsClear;
    bitmap.Canvas->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFFFFFFu);
    // Writing the colour the brush already has must still make it solid, so the setter may not
    // skip equal values.
    brush->Color = clBlue;
    bitmap.Canvas->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF0000u);
}

} // namespace

namespace {

// The picture in words, as assistive tools are told it, after the drawing of each row.
TEST(Describe, SaysWhatTheCanvasDrewInWords) {
    struct Row {
        const char *name;
        std::function<void(TBitmap &)> draw;
        const char *words;
    };
    const AnsiString kai = "\xBC\xD0\xB7\xA2\xC5\xE9"; // 標楷體
    // Angles in the words come from the font's escapement in tenths, and colours get their list
    // name where they have one. TColor(0x123456) has none and is spelled out by parts: red 0x56 is
    // 86, green 0x34 is 52, blue 0x12 is 18. A fill of the whole picture forgets the text, a
    // smaller one does not.
    const Row rows[] = {
        {"new bitmap", [](TBitmap &) {}, "Nothing drawn yet"},
        {"filled only", [](TBitmap &b) {
             b.Canvas->Brush->Color = clWhite;
             b.Canvas->FillRect(Rect(0, 0, 413, 413));
         }, "Nothing drawn yet"},
        {"a press", [](TBitmap &b) { Press(b, 45, clBlack, clWhite); }, "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA, turned 45 degrees, black on white"},
        {"system colours", [](TBitmap &b) { Press(b, 360, clBtnText, clBtnFace); }, "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA, turned 360 degrees, button text on button face"},
        {"an unnamed colour", [](TBitmap &b) { Press(b, 0, TColor(0x123456), clMoneyGreen, "ab"); }, "ab, turned 0 degrees, red 86, green 52, blue 18 on money green"},
        {"an empty string", [](TBitmap &b) { Press(b, 90, clRed, clNavy, ""); }, "No text on navy"},
        {"the last press counts", [](TBitmap &b) {
             Press(b, 90, clRed, clNavy, "one");
             Press(b, 270, clYellow, clTeal, "two");
         }, "two, turned 270 degrees, yellow on teal"},
        {"a fill after the text covers it", [](TBitmap &b) {
             Press(b, 90, clRed, clNavy, "one");
             b.Canvas->Brush->Color = clSilver;
             b.Canvas->FillRect(Rect(0, 0, 413, 413));
         }, "Nothing drawn yet"},
        {"a part fill keeps the text", [](TBitmap &b) {
             Press(b, 30, clRed, clNavy, "one");
             b.Canvas->Brush->Color = clSilver;
             b.Canvas->FillRect(Rect(0, 0, 10, 10));
         }, "one, turned 30 degrees, red on navy"},
        {"tenths of a degree", [kai](TBitmap &b) {
             // Size and Name come first because writing either drops the handle, and with it any
             // turn given through the record.
             b.Canvas->Font->Size = 24;
             b.Canvas->Font->Name = kai;
             LOGFONTA lf;
             GetObjectA(b.Canvas->Font->Handle, sizeof lf, &lf);
             // Minus five tenths is a half degree clockwise, which checks both the sign and the
             // decimal in the words.
             lf.lfEscapement = lf.lfOrientation = -5;
             b.Canvas->Font->Handle = CreateFontIndirectA(&lf);
             b.Canvas->Brush->Style = bsClear;
             b.Canvas->TextOut(0, 0, "x");
         }, "x, turned -0.5 degrees, window text on white"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh bitmap for each row keeps the words of one drawing out of the next.
        TBitmap bitmap;
        bitmap.SetSize(413, 413);
        row.draw(bitmap);
        EXPECT_EQ(bitmap.Canvas->Describe(), row.words);
    }
}

} // namespace
