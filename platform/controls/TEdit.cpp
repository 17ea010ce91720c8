#include "TEdit.h"

#include "StoredProperties.h"

TEdit::TEdit(TComponent *owner) : TWinControl(owner) {
    SetFillsBackground(true);
    SetColor(clWindow);
    SetPeer(tw::NewEditPeer(*this));
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 121, 21);
}

TEdit::~TEdit() { DestroyPeer(); }

void TEdit::SetText(const AnsiString &value) {
    if (value == text_) return;
    text_ = value;
    PeerAs<tw::EditPeer>().SetText(value);
}

// The properties a layout may store for a TEdit (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TEdit::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Text", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
    }};
    return table;
}

const tw::StoredProperties &TEdit::Stored() const { return StoredTable(); }
