#include "TLabel.h"

#include "StoredProperties.h"

#include "TWinControl.h"

TLabel::TLabel(TComponent *owner) : TGraphicControl(owner) {
    SetPeer(tw::NewLabelPeer());
    SetBounds(GetLeft(), GetTop(), 65, 17);
}

TLabel::~TLabel() {
    DestroyPeer();
    // Takes back the name this label gave, then the registration, so that the control keeps no tie
    // to a destroyed label.
    if (focusControl_ != nullptr) {
        focusControl_->NameFromLabel("");
        RemoveFreeNotification(focusControl_);
    }
}

void TLabel::SetText(const AnsiString &value) {
    TGraphicControl::SetText(value);
    PeerAs<tw::LabelPeer>().SetCaption(value);
    if (focusControl_ != nullptr) focusControl_->NameFromLabel(WithoutAccelerator(value));
    AdjustSize();
}

AnsiString TLabel::WithoutAccelerator(const AnsiString &caption) {
    AnsiString result;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // The second '&' of a pair is kept and skipped over, a single one is dropped: "Save &&
            // E&xit" becomes "Save & Exit".
            if (i + 1 < caption.size() && caption[i + 1] == '&') result += caption[++i];
            continue;
        }
        result += caption[i];
    }
    return result;
}

void TLabel::SetFocusControl(TWinControl *value) {
    if (value == focusControl_) return;
    if (focusControl_ != nullptr) {
        focusControl_->NameFromLabel("");
        RemoveFreeNotification(focusControl_);
    }
    focusControl_ = value;
    if (focusControl_ != nullptr) {
        // Without this registration Notification would not hear of the control's removal, and
        // focusControl_ would dangle.
        FreeNotification(focusControl_);
        focusControl_->NameFromLabel(WithoutAccelerator(GetText()));
    }
    PeerAs<tw::LabelPeer>().SetBuddy(focusControl_ != nullptr ? focusControl_->Peer() : nullptr);
}

void TLabel::Notification(TComponent *component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_) {
        focusControl_ = nullptr;
        if (Peer() != nullptr) PeerAs<tw::LabelPeer>().SetBuddy(nullptr);
    }
}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustSize();
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustSize();
}

void TLabel::AdjustSize() {
    // Nothing is measured during loading; Loaded calls this again afterwards, so the order in
    // which a layout stores Caption and AutoSize does not matter.
    if (!autoSize_ || IsLoading() || Peer() == nullptr) return;
    const TPoint extent = PeerAs<tw::LabelPeer>().TextExtent();
    SetBounds(GetLeft(), GetTop(), extent.X, extent.Y);
}

// The properties a layout may store for a TLabel (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TLabel::StoredTable() {
    static const tw::StoredProperties table{&TControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"AutoSize", [](TControl &c, const tw::StoredValue &v) { tw::As<TLabel>(c).SetAutoSize(v.Bool()); }},
        {"FocusControl",
         [](TControl &c, const tw::StoredValue &v) {
             TLabel *label = &tw::As<TLabel>(c);
             v.Reference<TWinControl>("a control that takes the focus", [label](TWinControl *control) { label->SetFocusControl(control); });
         }},
    }};
    return table;
}

const tw::StoredProperties &TLabel::Stored() const { return StoredTable(); }
