/*
 * Repeats one press on a canvas through its font and brush, so the order of the steps matters.
 */
#include "Press.h"

#include "graphics/TCanvas.h"
#include "win32/WinGdi.h"

void Press(TBitmap &surface, int angle, TColor text, TColor background, const AnsiString &string) {
    TCanvas *canvas = surface.Canvas;
    canvas->Font->Size = 24;
    canvas->Font->Name = KaiFaceName;
    LOGFONTA record;
    // Size and name must be set already, since the record is read from the font they select.
    GetObjectA(canvas->Font->Handle, sizeof(LOGFONTA), &record);
    // GDI counts in tenths of a degree: 45 becomes 450.
    record.lfEscapement = angle * 10;
    record.lfOrientation = angle * 10;
    record.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    canvas->Font->Handle = CreateFontIndirectA(&record);
    canvas->Brush->Color = background;
    canvas->FillRect(Rect(0, 0, surface.Width, surface.Height));
    canvas->Brush->Style = bsClear;
    canvas->Font->Color = text;
    canvas->TextOut(surface.Width / 2, surface.Height / 2, string);
}
