#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "win32/WinUser.h"

#include "TestPlatform.h"

#include <gtest/gtest.h>

namespace {

// The pixels of a small bitmap as a picture: '#' where the colour is, '.' elsewhere.
std::string Picture(const TBitmap &bitmap, COLORREF color) {
    std::string out;
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) out += bitmap.GetPixel(x, y) == color ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(FillRect, IncludesLeftAndTopExcludesRightAndBottomAndClips) {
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

TEST(FillRect, ASystemColourIsResolvedWhenFilledAndKeptInThePicture) {
    tw::test::TestPlatform platform;
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    const int index = COLOR_BTNFACE;
    const COLORREF first = 0x0000AA00, second = 0x00BB0000;
    SetSysColors(1, &index, &first);
    bitmap.Canvas->Brush->Color = clBtnFace;
    bitmap.Canvas->FillRect(Rect(0, 0, 2, 2));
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
    brush->Style = bsClear;
    bitmap.Canvas->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFFFFFFu);
    brush->Color = clBlue;
    bitmap.Canvas->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF0000u);
}

} // namespace
