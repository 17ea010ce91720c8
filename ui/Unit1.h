#pragma once

#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

// The main window: a drawing area on the left, the inputs for the string, the angle and the two
// colours on the right, and the "Rotate" button that draws.
class TForm1 : public TForm {
public: // Published: each member is bound to the layout's control of the same name.
    TButton *Button1 = Bind("Button1");
    TPanel *Panel1 = Bind("Panel1");
    TImage *Image1 = Bind("Image1");
    TGroupBox *GroupBox1 = Bind("GroupBox1");
    TColorBox *ColorBox1 = Bind("ColorBox1");
    TEdit *Edit1 = Bind("Edit1");
    TLabel *Label1 = Bind("Label1");
    TLabel *Label2 = Bind("Label2");
    TComboBox *ComboBox1 = Bind("ComboBox1");
    TLabel *Label3 = Bind("Label3");
    TLabel *Label4 = Bind("Label4");
    TColorBox *ColorBox2 = Bind("ColorBox2");
    void Button1Click(TObject *Sender);
    void FormCreate(TObject *Sender);

public:
    explicit TForm1(TComponent *Owner);
};

extern TForm1 *Form1;
