/*
 * Passes the caption and the outer bevel on to the peer, and adds both to the properties a layout
 * can store, on top of those of TWinControl. A caption set by code or by a layout takes the same
 * path through SetText.
 */
#include "TPanel.h"

#include "StoredProperties.h"

TPanel::TPanel(TComponent *owner) : TWinControl(owner) {
    SetFillsBackground(true);
    SetPeer(tw::NewPanelPeer());
    SetBounds(GetLeft(), GetTop(), 185, 41);
}

TPanel::~TPanel() { DestroyPeer(); }

void TPanel::SetText(const AnsiString &value) {
    TWinControl::SetText(value);
    PeerAs<tw::PanelPeer>().SetCaption(value);
    // The panel is named by its own caption, passed as it stands; TLabel strips the '&' marks
    // first.
    NameFromLabel(value);
}

void TPanel::SetBevelOuter(TBevelCut value) {
    bevelOuter_ = value;
    PeerAs<tw::PanelPeer>().SetBevel(value);
}

// The properties a layout may store for a TPanel (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TPanel::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"BevelOuter",
         [](TControl &c, const tw::StoredValue &v) {
             tw::As<TPanel>(c).SetBevelOuter(v.Enum<TBevelCut>({{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}}));
         }},
        {"DoubleBuffered", [](TControl &c, const tw::StoredValue &v) { tw::As<TPanel>(c).SetDoubleBuffered(v.Bool()); }},
    }};
    return table;
}

const tw::StoredProperties &TPanel::Stored() const { return StoredTable(); }
