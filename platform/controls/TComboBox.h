#pragma once

#include "TStrings.h"
#include "TWinControl.h"

#include <memory>
#include <string>

// An editable drop-down combo box: an edit field and a list of 8-bit entries, not sorted, eight
// of them visible when the list is open. Typing completes the field to the first entry that begins
// with the typed text and selects that entry; after a deletion, or when no entry begins with the
// text, the entry equal to the text is selected, or none (ItemIndex -1). Text that reaches the field
// by any other road (pasted, from an input method or an assistive tool, or set as Text) selects the
// entry it equals, or none, in the same way, and picking a row from the list always selects it.
// Entries are compared with the text without regard to the case of Latin letters. What the user
// types never becomes an entry. Assistive tools know the box and its field by the box's accessible
// name, and the list marks exactly the selected entry as selected.
class TComboBox : public TWinControl, private tw::ComboBoxEvents {
public:
    static constexpr const char *StaticClassName = "TComboBox";

    explicit TComboBox(TComponent *owner);
    ~TComboBox() override;

    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    AnsiString GetText() const override;
    void SetText(const AnsiString &value) override;

    TStrings *GetItems() const { return items_.get(); }
    int GetItemIndex() const { return itemIndex_; }
    // Selects the entry and shows its text in the field; -1 selects none and empties the field.
    // An index outside the list raises Exception.
    void SetItemIndex(int value);
    int GetItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value) { itemHeight_ = value; }
    int GetDropDownCount() const;

    Property<&TComboBox::GetItems> Items{this};
    Property<&TComboBox::GetItemIndex, &TComboBox::SetItemIndex> ItemIndex{this};
    // Stored for the layout; an editable combo box draws its entries at the font's height.
    Property<&TComboBox::GetItemHeight, &TComboBox::SetItemHeight> ItemHeight{this};
    Property<&TComboBox::GetDropDownCount> DropDownCount{this};

    void ScaleBy(int numerator, int denominator) override;

private:
    tw::ComboBoxPeer &Box() const { return PeerAs<tw::ComboBoxPeer>(); }
    void ItemsChanged();
    int ExactEntry(const std::u16string &text) const;
    // Makes the entry (-1: none) the selected one and the list's current row, keeping the field.
    void SelectEntry(int entry);

    // What the peer reports.
    void BeforeFieldEdit() override;
    void FieldEdited(const std::u16string &text) override;
    void FieldChanged() override;
    void ListIndexChanged(int index) override;
    void ListActivated(int index) override;

    std::unique_ptr<TStrings> items_;
    // The entries as the field compares them.
    std::vector<std::u16string> entries_;
    int itemIndex_ = -1;
    int itemHeight_ = 13;
    bool updating_ = false;
    int lengthBeforeEdit_ = 0;
    int selectionBeforeEdit_ = 0;
};
