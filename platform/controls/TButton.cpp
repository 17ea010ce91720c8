#include "TButton.h"

#include "StoredProperties.h"

TButton::TButton(TComponent *owner) : TWinControl(owner) {
    SetPeer(tw::NewButtonPeer(*this));
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 75, 25);
}

TButton::~TButton() { DestroyPeer(); }

void TButton::SetText(const AnsiString &value) {
    TWinControl::SetText(value);
    PeerAs<tw::ButtonPeer>().SetCaption(value);
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

// The properties a layout may store for a TButton (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TButton::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"OnClick", [](TControl &c, const tw::StoredValue &v) { tw::As<TButton>(c).OnClick = v.Handler(); }},
    }};
    return table;
}

const tw::StoredProperties &TButton::Stored() const { return StoredTable(); }
