/*
 * Defines a form whose handlers call static hooks when set, so a test can step in before and after
 * FormCreate selects entry 0, or at a click.
 */
#include "HookForm.h"

THookForm *HookForm1 = nullptr;
std::function<void(THookForm &)> THookForm::StartHook;
std::function<void(THookForm &)> THookForm::CreateHook;
std::function<void(THookForm &)> THookForm::ClickHook;

THookForm::THookForm(TComponent *Owner)
    : TForm(Owner, "THOOKFORM", {Handler("Button1Click", &THookForm::Button1Click), Handler("FormCreate", &THookForm::FormCreate)}) {}

void THookForm::FormCreate(TObject *) {
    if (StartHook) StartHook(*this);
    ComboBox1->ItemIndex = 0;
    if (CreateHook) CreateHook(*this);
}

void THookForm::Button1Click(TObject *) {
    // Counted before the hook runs, so a hook that throws still leaves the click counted.
    ++Clicks;
    if (ClickHook) ClickHook(*this);
}
