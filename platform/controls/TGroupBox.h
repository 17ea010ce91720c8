#pragma once

#include "TWinControl.h"

// A frame with its caption at the top left, holding other controls. It takes no focus.
class TGroupBox : public TWinControl {
public:
    static constexpr const char *StaticClassName = "TGroupBox";

    explicit TGroupBox(TComponent *owner);
    ~TGroupBox() override;

    bool AcceptsControls() const override { return true; }
    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    void SetText(const AnsiString &value) override;
};
