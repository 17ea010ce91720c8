/*
 * Applies tw::DrawPress, the drawing code itself, to a surface and offers checks on the result.
 * ExpectedPress sizes a new bitmap and passes it through Press, DifferingPixels compares two
 * pictures, and ExpectPressRecord checks the font record.
 */
#include "Press.h"

#include "win32/WinGdi.h"

#include <gtest/gtest.h>

#include <cstring>

void Press(TBitmap &surface, int angle, TColor text, TColor background, const AnsiString &string) {
    tw::PressInput press;
    press.Text = string;
    // The escapement is in tenths of a degree, so 360 degrees is passed as 3600 and not folded to
    // 0.
    press.Escapement = angle * 10;
    press.Color = text;
    press.Background = background;
    tw::DrawPress(surface, press);
}

std::unique_ptr<TBitmap> ExpectedPress(const AnsiString &string, int angle, TColor text, TColor background) {
    auto surface = std::make_unique<TBitmap>();
    surface->SetSize(tw::SurfaceSide, tw::SurfaceSide);
    Press(*surface, angle, text, background, string);
    return surface;
}

int DifferingPixels(const TBitmap &a, const TBitmap &b) {
    // Leaving here on unequal sizes keeps the loop from reading outside the smaller picture; 0
    // means equal pictures.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
    return differing;
}

void ExpectPressRecord(const LOGFONTA &lf, int height, int angle) {
    // EXPECT and not ASSERT, so one run reports each field that is wrong.
    EXPECT_EQ(lf.lfHeight, height);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, angle * 10);
    EXPECT_EQ(lf.lfOrientation, angle * 10);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_EQ(lf.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfQuality, DEFAULT_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, DEFAULT_PITCH);
    // 標楷體 in code page 950, then zeros to the end of the field.
    const unsigned char face[LF_FACESIZE] = {0xBC, 0xD0, 0xB7, 0xA2, 0xC5, 0xE9, 0};
    // Compares the whole field, so stray bytes after the name fail too.
    EXPECT_EQ(std::memcmp(lf.lfFaceName, face, LF_FACESIZE), 0);
}
