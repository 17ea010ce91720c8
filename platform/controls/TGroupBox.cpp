#include "TGroupBox.h"

#include "StoredProperties.h"

TGroupBox::TGroupBox(TComponent *owner) : TWinControl(owner) {
    SetPeer(tw::NewGroupBoxPeer());
    SetBounds(GetLeft(), GetTop(), 185, 105);
}

TGroupBox::~TGroupBox() { DestroyPeer(); }

void TGroupBox::SetText(const AnsiString &value) {
    TWinControl::SetText(value);
    PeerAs<tw::GroupBoxPeer>().SetCaption(value);
}

// The properties a layout may store for a TGroupBox (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TGroupBox::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
    }};
    return table;
}

const tw::StoredProperties &TGroupBox::Stored() const { return StoredTable(); }
