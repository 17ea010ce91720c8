/*
 * Sets up the surface's canvas, font first and brush second, then draws the text once; the canvas
 * keeps these settings afterwards.
 */
#include "DrawPress.h"

#include "TCanvas.h"

#include <cmath>

namespace tw {

LOGFONTA DrawPress(TBitmap &surface, const PressInput &input) {
    TCanvas *canvas = surface.Canvas;
    if (input.Height) canvas->Font->Height = *input.Height;
    else canvas->Font->Size = input.PointSize;
    canvas->Font->Name = input.Face;
    LOGFONTA record;
    GetObjectA(canvas->Font->Handle, sizeof(LOGFONTA), &record);
    record.lfEscapement = input.Escapement;
    record.lfOrientation = input.Escapement;
    record.lfOutPrecision = input.OutPrecision;
    canvas->Font->Handle = CreateFontIndirectA(&record);
    // A surface 826 pixels wide with a ratio of 2 is 413 units wide, and the default text position
    // is then 206.
    const int width = int(std::lround(surface.Width / surface.GetPixelRatio()));
    const int height = int(std::lround(surface.Height / surface.GetPixelRatio()));
    canvas->Brush->Color = input.Background;
    if (input.Ground == PressGround::Filled) canvas->FillRect(Rect(0, 0, width, height));
    // The fill needs the background brush, so it comes before the brush is cleared for the text.
    if (input.Ground != PressGround::Opaque) canvas->Brush->Style = bsClear;
    canvas->Font->Color = input.Color;
    const TPoint at = input.At.value_or(TPoint{width / 2, height / 2});
    canvas->TextOut(at.X, at.Y, input.Text);
    return record;
}

} // namespace tw
