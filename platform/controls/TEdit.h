#pragma once

#include "Connections.h"
#include "TWinControl.h"

// A one-line edit box: sunken border, the window colour, no length limit. Its whole text is
// selected when it gets the focus from the keyboard. Text is the 8-bit text in the ANSI code
// page; what the user types, pastes or composes with an input method arrives there too, with
// characters the code page cannot hold as '?'.
class TEdit : public TWinControl {
public:
    static constexpr const char *StaticClassName = "TEdit";

    explicit TEdit(TComponent *owner);

    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    AnsiString GetText() const override { return text_; }
    // Replaces the text when it differs from the current one.
    void SetText(const AnsiString &value) override;

private:
    AnsiString text_;
    bool settingText_ = false;
    tw::Connections connections_; // last: see Connections
};
