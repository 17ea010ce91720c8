/*
 * Gives the test form its start values and counts its clicks. FormCreate sizes the panel before
 * the image, whose size is derived from it, and paints the surface before it fills the fields. An
 * exception from StartHook therefore leaves all of these steps undone.
 */
#include "TestForm.h"

TTestForm *TestForm1 = nullptr;
// The hooks are static and outlive a form, so one that is set stays until it is cleared.
std::function<void(TTestForm &)> TTestForm::StartHook;
std::function<void(TTestForm &)> TTestForm::CreateHook;
std::function<void(TTestForm &)> TTestForm::ClickHook;

TTestForm::TTestForm(TComponent *Owner)
    : TForm(Owner, "TTESTFORM", {Handler("Button1Click", &TTestForm::Button1Click), Handler("FormCreate", &TTestForm::FormCreate)}) {}

void TTestForm::FormCreate(TObject *) {
    if (StartHook) StartHook(*this);
    Panel1->DoubleBuffered = true;
    Panel1->Left = 8;
    Panel1->Top = 8;
    Panel1->Width = 417;
    Panel1->Height = 417;
    Image1->Left = 2;
    Image1->Top = 2;
    Image1->Width = Panel1->Width - 2 * Image1->Left;
    Image1->Height = Panel1->Height - 2 * Image1->Top;
    Image1->Canvas->Brush->Color = clWhite;
    Image1->Canvas->FillRect(Rect(0, 0, Image1->Width, Image1->Height));
    Edit1->Text = "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA";
    ComboBox1->ItemIndex = 0;
    ColorBox1->Selected = clBlack;
    ColorBox2->Selected = clWhite;
    if (CreateHook) CreateHook(*this);
}

void TTestForm::Button1Click(TObject *) {
    ++Clicks;
    if (ClickHook) ClickHook(*this);
}
