#pragma once

#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"

#include <functional>

// The form of the gui tests: the program's main window (same layout, same start-up steps), with
// hooks through which a test makes the handlers fail or watches them run.
class TTestForm : public TForm {
public:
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

    explicit TTestForm(TComponent *Owner);

    // Run at the start and at the end of FormCreate, and at each click, when set.
    static std::function<void(TTestForm &)> StartHook;
    static std::function<void(TTestForm &)> CreateHook;
    static std::function<void(TTestForm &)> ClickHook;
    int Clicks = 0;
};

// The test form's pointer, as CreateForm fills it.
extern TTestForm *TestForm1;
