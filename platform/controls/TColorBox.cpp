/*
 * Offers a drop-down choice of the first ListedColorCount colours of ColorNames. The list is
 * filled late: until BuildList runs, the selection lives in pending_, and afterwards the peer's
 * list index decides it. BuildList puts row i of the table at index i of both items_ and the
 * peer's list, so one index serves for all three.
 */
#include "TColorBox.h"

#include "StoredProperties.h"

#include "runtime/Exception.h"
#include "runtime/Translation.h"
#include "win32/WinBase.h"

#include <algorithm>

TColorBox::TColorBox(TComponent *owner) : TWinControl(owner), items_(std::make_unique<TStrings>()) {
    SetFillsBackground(true);
    SetColor(clWindow);
    SetPeer(tw::NewColorBoxPeer(*this));
    Box().SetItemHeight(itemHeight_);
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 145, 22);
}

// The peer goes first, while the object it reports to is still whole.
TColorBox::~TColorBox() { DestroyPeer(); }

int TColorBox::GetDropDownCount() const { return Box().DropDownCount(); }

void TColorBox::BuildList() {
    if (built_) return;
    built_ = true;
    std::vector<AnsiString> names;
    std::vector<tw::ColorEntry> entries;
    for (int i = 0; i < ListedColorCount; ++i) {
        const TColorName &entry = ColorNames[static_cast<std::size_t>(i)];
        names.emplace_back(entry.Name);
        entries.push_back({entry.Name, entry.Value, tw::Tr(ColorWords[static_cast<std::size_t>(i)].data())});
    }
    items_->Assign(names);
    Box().SetEntries(entries);
    // A pending colour that matches no listed row selects row 0; among rows of equal value the
    // first wins.
    int index = 0;
    for (int i = 0; i < ListedColorCount; ++i)
        if (ColorNames[static_cast<std::size_t>(i)].Value == pending_) {
            index = i;
            break;
        }
    Box().SetListIndex(index);
}

TColor TColorBox::GetSelected() const {
    if (!built_) return pending_;
    const int index = Box().ListIndex();
    // With no current entry (-1) the answer falls back to the colour stored before the list was
    // built.
    return index >= 0 ? ColorNames[static_cast<std::size_t>(index)].Value : pending_;
}

void TColorBox::SetSelected(TColor value) {
    if (!built_) {
        pending_ = value;
        return;
    }
    // Once the list is built, a colour outside it leaves the selection unchanged.
    for (int i = 0; i < ListedColorCount; ++i)
        if (ColorNames[static_cast<std::size_t>(i)].Value == value) {
            Box().SetListIndex(i);
            return;
        }
}

TColor TColorBox::GetColorAt(int index) const {
    // Until the list is built every index raises the exception, even 0.
    if (!built_ || index < 0 || index >= items_->GetCount()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return ColorNames[static_cast<std::size_t>(index)].Value;
}

int TColorBox::GetItemIndex() const { return built_ ? Box().ListIndex() : -1; }

void TColorBox::SetItemHeight(int value) {
    // At least 1, so scaling down cannot reach zero.
    itemHeight_ = std::max(1, value);
    Box().SetItemHeight(itemHeight_);
}

void TColorBox::ScaleBy(int numerator, int denominator) {
    TWinControl::ScaleBy(numerator, denominator);
    // Scales the current height, so factors compound: 16 by 120/96 gives 20.
    SetItemHeight(MulDiv(itemHeight_, numerator, denominator));
}

void TColorBox::SysColorsChanged() {
    TWinControl::SysColorsChanged();
    if (built_) Box().RepaintSwatches();
}

// The properties a layout may store for a TColorBox (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TColorBox::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Selected",
         [](TControl &c, const tw::StoredValue &v) {
             const TColor color = v.Color();
             bool listed = false;
             // Checked here because SetSelected accepts an unlisted colour without an error.
             for (int i = 0; i < ListedColorCount; ++i) listed = listed || ColorNames[static_cast<std::size_t>(i)].Value == color;
             if (!listed) v.Unknown();
             tw::As<TColorBox>(c).SetSelected(color);
         }},
        {"ItemHeight",
         [](TControl &c, const tw::StoredValue &v) {
             // SetItemHeight would raise 0 to 1 silently; a layout gets an error naming its line
             // instead.
             if (v.Int() <= 0) v.Unknown();
             tw::As<TColorBox>(c).SetItemHeight(v.Int());
         }},
    }};
    return table;
}

const tw::StoredProperties &TColorBox::Stored() const { return StoredTable(); }
