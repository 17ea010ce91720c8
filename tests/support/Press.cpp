#include "Press.h"

#include "graphics/TCanvas.h"
#include "win32/WinGdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

void Press(TBitmap &surface, int angle, TColor text, TColor background, const AnsiString &string) {
    TCanvas *canvas = surface.Canvas;
    canvas->Font->Size = 24;
    canvas->Font->Name = KaiFaceName;
    LOGFONTA record;
    GetObjectA(canvas->Font->Handle, sizeof(LOGFONTA), &record);
    record.lfEscapement = angle * 10;
    record.lfOrientation = angle * 10;
    record.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    canvas->Font->Handle = CreateFontIndirectA(&record);
    // The image's size, as the handler reads it: the picture's at pixel ratio 1.
    const int width = int(std::lround(surface.Width / surface.GetPixelRatio()));
    const int height = int(std::lround(surface.Height / surface.GetPixelRatio()));
    canvas->Brush->Color = background;
    canvas->FillRect(Rect(0, 0, width, height));
    canvas->Brush->Style = bsClear;
    canvas->Font->Color = text;
    canvas->TextOut(width / 2, height / 2, string);
}

std::unique_ptr<TBitmap> ExpectedPress(const AnsiString &string, int angle, TColor text, TColor background) {
    auto surface = std::make_unique<TBitmap>();
    surface->SetSize(413, 413);
    Press(*surface, angle, text, background, string);
    return surface;
}

int DifferingPixels(const TBitmap &a, const TBitmap &b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
    return differing;
}

void ExpectPressRecord(const LOGFONTA &lf, int height, int angle) {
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
    EXPECT_EQ(std::memcmp(lf.lfFaceName, face, LF_FACESIZE), 0);
}
