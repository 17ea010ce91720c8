/*
 * Draws the reference picture of a press through TCanvas and counts the pixels in which two
 * pictures differ.
 */
#include "ExpectedPress.h"

#include "graphics/TCanvas.h"
#include "win32/WinGdi.h"

// The face name in code page 950: 標楷體.
static const char kKaiFace[] = "\xBC\xD0\xB7\xA2\xC5\xE9";

std::unique_ptr<TBitmap> ExpectedPress(const AnsiString &text, int angle, TColor font, TColor background) {
    constexpr int size = 413;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(size, size);
    TCanvas *canvas = bitmap->Canvas;
    canvas->Font->Size = 24;
    canvas->Font->Name = kKaiFace;
    LOGFONTA lf;
    // The record is read back after size and name are set, so those stay as the canvas made them
    // and the new font changes just the turn and the precision.
    GetObjectA(canvas->Font->Handle, sizeof lf, &lf);
    // GDI takes tenths of a degree: 45 becomes 450.
    lf.lfEscapement = lf.lfOrientation = angle * 10;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    canvas->Font->Handle = CreateFontIndirectA(&lf);
    canvas->Brush->Color = background;
    canvas->FillRect(Rect(0, 0, size, size));
    // Cleared after the fill, so that the text is drawn without a filled cell behind it.
    canvas->Brush->Style = bsClear;
    canvas->Font->Color = font;
    canvas->TextOut(size / 2, size / 2, text);
    return bitmap;
}

int DifferingPixels(const TBitmap &a, const TBitmap &b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            differing += a.GetPixel(x, y) != b.GetPixel(x, y);
    return differing;
}
