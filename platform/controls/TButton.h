#pragma once

#include "TWinControl.h"

// A push button. Enter and Space press it while it has the focus; it is never the window's default
// button, so Enter elsewhere does not press it.
class TButton : public TWinControl, private tw::ButtonEvents {
public:
    static constexpr const char *StaticClassName = "TButton";

    explicit TButton(TComponent *owner);
    ~TButton() override;

    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    void SetText(const AnsiString &value) override;

    // Runs OnClick, as a press does.
    void Click();

    TNotifyEvent OnClick;

private:
    void Clicked() override { Click(); }
};
