#pragma once

#include "TWinControl.h"

// A one-line edit box: sunken border, the window colour, no length limit. Its whole text is
// selected when it gets the focus from the keyboard. Text is the 8-bit text in the ANSI code
// page; what the user types, pastes or composes with an input method arrives there too, with
// characters the code page cannot hold as '?'.
//
// What the user types, pastes, drops or composes never makes the text longer than
// MaxInputLength characters (Unicode characters: an emoji counts one, though the toolkit holds it
// as two units): the toolkit's line edit lays out and paints the whole line at every change and
// every blink of the cursor, so a longer line would make the window crawl. A change that would go
// beyond it is refused whole, with a message, before the line edit sees it: nothing is cut, and
// the text and its undo history stay as they were. The program's own Text may be longer. The undo
// history is dropped once it has recorded about UndoBudget characters of changes, so that pasting
// again and again cannot grow it for ever.
class TEdit : public TWinControl, private tw::EditEvents {
public:
    static constexpr const char *StaticClassName = "TEdit";
    static constexpr int MaxInputLength = 4096;
    static constexpr int UndoBudget = 65536;

    explicit TEdit(TComponent *owner);
    ~TEdit() override;

    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    AnsiString GetText() const override { return text_; }
    // Replaces the text when it differs from the current one.
    void SetText(const AnsiString &value) override;

private:
    void TextChanged(const AnsiString &text) override { text_ = text; }

    AnsiString text_;
};
