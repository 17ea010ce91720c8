#pragma once

#include "controls/Forms.h"
#include "controls/StdCtrls.h"

#include <functional>

// A small form of the gui tests for what the platform does around a form's handlers: hooks
// through which a test makes OnCreate or a click fail, or watches them run.
class THookForm : public TForm {
public:
    TButton *Button1 = Bind("Button1");
    TComboBox *ComboBox1 = Bind("ComboBox1");
    void Button1Click(TObject *Sender);
    void FormCreate(TObject *Sender);

    explicit THookForm(TComponent *Owner);

    // Run at the start and at the end of FormCreate, and at each click, when set.
    static std::function<void(THookForm &)> StartHook;
    static std::function<void(THookForm &)> CreateHook;
    static std::function<void(THookForm &)> ClickHook;
    int Clicks = 0;
};

// The hook form's pointer, as CreateForm fills it.
extern THookForm *HookForm1;
