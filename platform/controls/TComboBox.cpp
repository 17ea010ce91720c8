#include "TComboBox.h"

#include "StoredProperties.h"

#include "runtime/Exception.h"
#include "win32/CodePage.h"
#include "win32/WinBase.h"

#include <algorithm>

namespace {

// Latin letters (ASCII, Latin-1 and the full-width forms) in lower case; everything else as it is.
char16_t Folded(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 0x20);
    if (c >= 0xFF21 && c <= 0xFF3A) return char16_t(c + 0x20);
    return c;
}

bool SameLetters(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

bool BeginsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && SameLetters(text.substr(0, prefix.size()), prefix);
}

int Length(const std::u16string &text) { return static_cast<int>(text.size()); }

} // namespace

TComboBox::TComboBox(TComponent *owner) : TWinControl(owner), items_(std::make_unique<TStrings>()) {
    SetFillsBackground(true);
    SetColor(clWindow);
    SetPeer(tw::NewComboBoxPeer(*this));
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 145, 21);
    items_->OnChange = [this] { ItemsChanged(); };
}

TComboBox::~TComboBox() { DestroyPeer(); }

int TComboBox::GetDropDownCount() const { return Box().DropDownCount(); }

AnsiString TComboBox::GetText() const { return WideToAnsi(Box().FieldText()); }

void TComboBox::SetText(const AnsiString &value) {
    const std::u16string text = AnsiToWide(value);
    if (text != Box().FieldText()) Box().SetFieldText(text);
}

void TComboBox::SetItemIndex(int value) {
    if (value < -1 || value >= items_->GetCount())
        throw Exception("List index out of bounds (" + std::to_string(value) + ")");
    updating_ = true;
    Box().SetListIndex(value);
    Box().SetFieldText(value < 0 ? std::u16string() : entries_[static_cast<std::size_t>(value)]);
    itemIndex_ = value;
    updating_ = false;
}

void TComboBox::ItemsChanged() {
    updating_ = true;
    entries_.clear();
    for (int i = 0; i < items_->GetCount(); ++i) entries_.push_back(AnsiToWide(items_->Get(i)));
    Box().SetItems(entries_);
    itemIndex_ = -1;
    updating_ = false;
}

int TComboBox::ExactEntry(const std::u16string &text) const {
    if (text.empty()) return -1;
    // Among equal entries the list's current one stays.
    const int current = Box().ListIndex();
    if (current >= 0 && current < static_cast<int>(entries_.size()) && SameLetters(entries_[static_cast<std::size_t>(current)], text))
        return current;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (SameLetters(entries_[i], text)) return static_cast<int>(i);
    return -1;
}

void TComboBox::SelectEntry(int entry) {
    tw::ComboBoxPeer &box = Box();
    const std::u16string text = box.FieldText();
    const tw::FieldSelection selection = box.Selection();
    updating_ = true;
    // The list's current row follows the selection, none included, so that picking any row from
    // the list is a change the list reports. Making none current empties the field; the text the
    // user sees comes back with its cursor and selection.
    if (box.ListIndex() != entry) box.SetListIndex(entry);
    if (box.FieldText() != text) {
        box.SetFieldText(text);
        box.SetSelection(selection);
    }
    itemIndex_ = entry;
    updating_ = false;
}

void TComboBox::BeforeFieldEdit() {
    const tw::FieldSelection selection = Box().Selection();
    lengthBeforeEdit_ = Length(Box().FieldText());
    selectionBeforeEdit_ = selection.Length;
}

// Every other road by which text reaches the field (a program's Text, an assistive tool, the
// list putting an entry's text there) comes through here, and so does typing, after FieldEdited.
void TComboBox::FieldChanged() {
    if (updating_) return;
    const std::u16string text = Box().FieldText();
    lengthBeforeEdit_ = Length(text);
    selectionBeforeEdit_ = 0;
    const int entry = ExactEntry(text);
    if (entry != itemIndex_ || entry != Box().ListIndex()) SelectEntry(entry);
}

void TComboBox::FieldEdited(const std::u16string &text) {
    const bool typed = Length(text) > lengthBeforeEdit_ - selectionBeforeEdit_ && Box().Selection().Cursor == Length(text);
    lengthBeforeEdit_ = Length(text);
    selectionBeforeEdit_ = 0;
    if (typed && !text.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const std::u16string &entry = entries_[i];
            if (!BeginsWith(entry, text)) continue;
            updating_ = true;
            Box().SetListIndex(static_cast<int>(i));
            Box().SetFieldText(entry);
            Box().SetSelection({Length(entry), Length(text), Length(entry) - Length(text)});
            itemIndex_ = static_cast<int>(i);
            updating_ = false;
            return;
        }
    }
    SelectEntry(ExactEntry(text));
}

void TComboBox::ListIndexChanged(int index) {
    if (!updating_) itemIndex_ = index;
}

// Picking the row that is already the list's current one changes no index, but still picks it.
void TComboBox::ListActivated(int index) {
    if (!updating_ && index >= 0 && index != itemIndex_) SetItemIndex(index);
}

void TComboBox::ScaleBy(int numerator, int denominator) {
    TWinControl::ScaleBy(numerator, denominator);
    itemHeight_ = MulDiv(itemHeight_, numerator, denominator);
}

// The properties a layout may store for a TComboBox (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TComboBox::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Text", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"Items", [](TControl &c, const tw::StoredValue &v) { tw::As<TComboBox>(c).GetItems()->Assign(v.Strings()); }},
        {"ItemHeight", [](TControl &c, const tw::StoredValue &v) { tw::As<TComboBox>(c).SetItemHeight(v.Int()); }},
        {"ItemIndex",
         [](TControl &c, const tw::StoredValue &v) {
             const int index = v.Int();
             if (index < -1 || index >= tw::As<TComboBox>(c).GetItems()->GetCount()) v.Fail("ItemIndex " + std::to_string(index) + " is not an entry of Items");
             tw::As<TComboBox>(c).SetItemIndex(index);
         }},
    }};
    return table;
}

const tw::StoredProperties &TComboBox::Stored() const { return StoredTable(); }
