/*
 * Keeps the children of a windowed control and works out their tab order, focus and inherited
 * settings. A child added to the list gets a tab order if it has none, and TabList later sorts the
 * windowed children by that order and then by a sequence number. Font and system colour changes
 * run through the base class first and then go down to the children.
 */
#include "TWinControl.h"

#include "StoredProperties.h"

#include "ControlsContext.h"

#include <algorithm>

TWinControl::TWinControl(TComponent *owner) : TControl(owner), tabSequence_(tw::Controls().NextControlSequence()) {}

TWinControl::~TWinControl() {
    // Children still here are owned elsewhere: take their widgets out of ours before it goes.
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl *control) {
    controls_.push_back(control);
    // A negative order means none has been set; an order set before the parent is kept. The new
    // child is already in the list, so the count leaves it out: beside two windowed children and
    // one plain control it gets 2.
    if (auto *win = dynamic_cast<TWinControl *>(control); win != nullptr && win->tabOrder_ < 0) {
        int count = 0;
        for (TControl *c : controls_)
            if (c != control && dynamic_cast<TWinControl *>(c) != nullptr) ++count;
        win->tabOrder_ = count;
    }
}

void TWinControl::SetTabOrder(int value) {
    tabOrder_ = value;
    // The fresh number makes ties in TabList go by the latest assignment, not by construction.
    // Siblings are not renumbered, so two may share an order.
    tabSequence_ = tw::Controls().NextControlSequence();
}

void TWinControl::SetTabStop(bool value) {
    tabStop_ = value;
}

std::vector<TWinControl *> TWinControl::TabList() const {
    std::vector<TWinControl *> list;
    for (TControl *c : controls_)
        if (auto *win = dynamic_cast<TWinControl *>(c)) list.push_back(win);
    // Orders 1, 0, 1 with sequence numbers 5, 9, 7 come out as 0/9, 1/5, 1/7.
    std::stable_sort(list.begin(), list.end(), [](const TWinControl *a, const TWinControl *b) {
        if (a->tabOrder_ != b->tabOrder_) return a->tabOrder_ < b->tabOrder_;
        return a->tabSequence_ < b->tabSequence_;
    });
    return list;
}

bool TWinControl::CanFocus() const {
    if (!tabStop_) return false;
    // The walk starts at the control itself. Only its own tab stop counts, so a parent that is no
    // tab stop does not block it.
    for (const TControl *c = this; c != nullptr; c = c->GetParent())
        if (!c->GetVisible() || !c->GetEnabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return Peer() != nullptr && Peer()->HasFocus(); }

void TWinControl::SetFocus() { Focus(tw::FocusReason::Other); }

void TWinControl::Focus(tw::FocusReason reason) {
    if (Peer() != nullptr) Peer()->SetFocus(reason);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl *c : controls_)
        if (c->GetParentFont()) c->ParentFontChangedTo(*GetFont());
}

void TWinControl::SysColorsChanged() {
    TControl::SysColorsChanged();
    for (TControl *c : controls_) c->SysColorsChanged();
}

// The properties a layout may store for a TWinControl (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TWinControl::StoredTable() {
    static const tw::StoredProperties table{&TControl::StoredTable(), {
        {"TabOrder", [](TControl &c, const tw::StoredValue &v) { tw::As<TWinControl>(c).SetTabOrder(v.Int()); }},
        {"TabStop", [](TControl &c, const tw::StoredValue &v) { tw::As<TWinControl>(c).SetTabStop(v.Bool()); }},
    }};
    return table;
}

const tw::StoredProperties &TWinControl::Stored() const { return StoredTable(); }
