// This file is compiled with the execution character set CP950, so its string literals are the
// Big5 bytes that the rest of the program works with.
#include "Unit1.h"

#include "runtime/SysUtils.h"
#include "win32/WinGdi.h"

// Sets up the form and draws the rotated string. The constructor registers both handlers by name;
// FormCreate sets the layout and default inputs, and Button1Click reads those inputs and repaints
// the image.
TForm1 *Form1 = nullptr;

TForm1::TForm1(TComponent *Owner)
    : TForm(Owner, "TFORM1",
            {Handler("Button1Click", &TForm1::Button1Click), Handler("FormCreate", &TForm1::FormCreate)}) {}

void TForm1::FormCreate(TObject *Sender)
{
    Panel1->DoubleBuffered = true;
    Panel1->Left = 8;
    Panel1->Top = 8;
    Panel1->Width = 417;
    Panel1->Height = 417;
    Image1->Left = 2;
    Image1->Top = 2;
    // Leaves the same margin on both sides: 417 - 2 * 2 = 413.
    Image1->Width = Panel1->Width - 2 * Image1->Left;
    Image1->Height = Panel1->Height - 2 * Image1->Top;
    Image1->Canvas->Brush->Color = clWhite;
    Image1->Canvas->FillRect(Rect(0, 0, Image1->Width, Image1->Height));
    Edit1->Text = "旋轉字串";
    ComboBox1->ItemIndex = 0;
    ColorBox1->Selected = clBlack;
    ColorBox2->Selected = clWhite;
}

void TForm1::Button1Click(TObject *Sender)
{
    LOGFONTA lf;

    // An index of -1 means nothing is selected, and the angle is read by this index below.
    if (ComboBox1->ItemIndex == -1)
        ComboBox1->ItemIndex = 0;
    Image1->Canvas->Font->Size = 24;
    Image1->Canvas->Font->Name = "標楷體";
    GetObjectA(Image1->Canvas->Font->Handle, sizeof(LOGFONTA), &lf);
    // GDI counts angles in tenths of a degree, so 45 becomes 450.
    lf.lfEscapement = lf.lfOrientation = StrToInt(ComboBox1->Items->Strings[ComboBox1->ItemIndex]) * 10;
    // Restricts the match to TrueType fonts, which can be drawn at any angle.
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    Image1->Canvas->Font->Handle = CreateFontIndirectA(&lf);
    Image1->Canvas->Brush->Color = ColorBox2->Selected;
    Image1->Canvas->FillRect(Rect(0, 0, Image1->Width, Image1->Height));
    Image1->Canvas->Brush->Style = bsClear;
    Image1->Canvas->Font->Color = ColorBox1->Selected;
    Image1->Canvas->TextOut(Image1->Width / 2, Image1->Height / 2, Edit1->Text);
}
