/*
 * Stores a control's state and mirrors it to the native widget through the peer. Setters record
 * the value first and pass it on if a peer exists, so the getters for these stored values keep
 * working after the peer is destroyed. While a layout is loading, font and bounds are only marked
 * as held, and Loaded applies them; colours go through at once. Font changes come back through the
 * font's OnChange, which also decides whether the control still follows its parent's font.
 */
#include "TControl.h"

#include "StoredProperties.h"

#include "runtime/Exception.h"
#include "TWinControl.h"
#include "win32/WinBase.h"

#include <algorithm>

TControl::TControl(TComponent *owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // A change made directly on the font ends ParentFont; one copied from the parent arrives with
    // inheritingFont_ set and leaves it on.
    font_->OnChange = [this] {
        if (!inheritingFont_) parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl() {
    DestroyPeer();
    // The peer is gone by now, so this only takes the control out of its parent's list.
    SetParent(nullptr);
}

void TControl::SetPeer(std::unique_ptr<tw::ControlPeer> peer) {
    peer_ = std::move(peer);
    ApplyFont();
    ApplyColors();
    ApplyBounds();
}

void TControl::DestroyPeer() noexcept {
    if (!peer_) return;
    // The cast succeeds only while the TWinControl part still exists. Called from ~TControl it
    // gives null, so the children's widgets must be released by the earlier call in a derived
    // destructor.
    if (auto *container = dynamic_cast<TWinControl *>(this))
        for (TControl *child : container->controls_)
            if (child->peer_) child->peer_->SetParent(nullptr);
    peer_->Detach();
    peer_.reset();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Clamping comes before the comparison, so a width of -5 on a control already 0 wide counts as
    // no change.
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
}

void TControl::ScaleBy(int numerator, int denominator) {
    SetBounds(MulDiv(left_, numerator, denominator), MulDiv(top_, numerator, denominator),
              MulDiv(width_, numerator, denominator), MulDiv(height_, numerator, denominator));
    // An inherited font is left alone: setting its height here would run OnChange outside
    // inheritance and turn ParentFont off.
    if (!parentFont_) font_->SetHeight(MulDiv(font_->GetHeight(), numerator, denominator));
}

void TControl::ApplyBounds() {
    if (!peer_) return;
    if (IsLoading()) {
        boundsHeld_ = true;
        return;
    }
    boundsHeld_ = false;
    peer_->SetBounds(left_, top_, width_, height_);
}

void TControl::Loaded() {
    // Loading must already be switched off here; otherwise both calls would just mark the values
    // as held again.
    if (fontHeld_) ApplyFont();
    if (boundsHeld_) ApplyBounds();
}

void TControl::ApplyFont() {
    if (!peer_) return;
    if (IsLoading()) {
        fontHeld_ = true;
        return;
    }
    fontHeld_ = false;
    peer_->SetFont(*font_);
}

void TControl::SetParent(TWinControl *value) {
    if (value == parent_) return;
    if (value == this) throw Exception("A control cannot be its own parent");
    if (parent_ != nullptr) {
        auto &siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = value;
    if (parent_ != nullptr) parent_->InsertControl(this);
    if (peer_) {
        peer_->SetParent(parent_ != nullptr ? parent_->peer_.get() : nullptr);
        ApplyBounds();
        // SetVisible does not reach the widget while there is no parent, so the stored value is
        // applied once there is one.
        if (parent_ != nullptr) peer_->SetVisible(visible_);
    }
    if (parent_ != nullptr && parentFont_) ParentFontChangedTo(*parent_->GetFont());
}

void TControl::SetVisible(bool value) {
    visible_ = value;
    if (peer_ && parent_ != nullptr) peer_->SetVisible(value);
}

void TControl::SetEnabled(bool value) {
    enabled_ = value;
    if (peer_) peer_->SetEnabled(value);
}

void TControl::SetText(const AnsiString &value) { text_ = value; }

void TControl::SetColor(TColor value) {
    color_ = value;
    ApplyColors();
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    if (value && parent_ != nullptr) ParentFontChangedTo(*parent_->GetFont());
}

void TControl::ParentFontChangedTo(const TFont &font) {
    // The flag must be cleared on failure too; left set, it would make later direct font changes
    // pass for inherited ones and keep ParentFont on.
    inheritingFont_ = true;
    try {
        font_->Assign(font);
    } catch (...) {
        inheritingFont_ = false;
        throw;
    }
    inheritingFont_ = false;
}

AnsiString TControl::GetAccessibleName() const { return peer_ ? peer_->AccessibleName() : AnsiString(); }

void TControl::SetAccessibleName(const AnsiString &value) {
    // An empty name gives up the control's own name, so the next NameFromLabel call can supply one
    // again.
    ownAccessibleName_ = !value.empty();
    if (peer_) peer_->SetAccessibleName(value);
}

void TControl::NameFromLabel(const AnsiString &caption) {
    if (!ownAccessibleName_ && peer_) peer_->SetAccessibleName(caption);
}

void TControl::ApplyColors() {
    if (!peer_) return;
    peer_->SetColors(font_->GetColor(), fillsBackground_ ? std::optional<TColor>(color_) : std::nullopt);
}

void TControl::FontChanged() {
    if (!peer_) return;
    ApplyFont();
    // The font's colour travels with the colours, not with SetFont, so a font change needs both
    // calls.
    ApplyColors();
}

void TControl::SysColorsChanged() { ApplyColors(); }

namespace {
const std::initializer_list<std::pair<std::string_view, TFontStyle>> FontStyleNames = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
const std::initializer_list<std::pair<std::string_view, BYTE>> CharsetNames = {
    {"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET}};
} // namespace

// The properties a layout may store for a TControl (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TControl::StoredTable() {
    // The null base ends the chain of tables. Entries go through the ordinary setters, so their
    // side effects apply: a stored Left of 10 becomes SetBounds with 10 and the current top, width
    // and height.
    static const tw::StoredProperties table{nullptr, {
        {"Left", [](TControl &c, const tw::StoredValue &v) { c.SetLeft(v.Int()); }},
        {"Top", [](TControl &c, const tw::StoredValue &v) { c.SetTop(v.Int()); }},
        {"Width", [](TControl &c, const tw::StoredValue &v) { c.SetWidth(v.Int()); }},
        {"Height", [](TControl &c, const tw::StoredValue &v) { c.SetHeight(v.Int()); }},
        {"Visible", [](TControl &c, const tw::StoredValue &v) { c.SetVisible(v.Bool()); }},
        {"AccessibleName", [](TControl &c, const tw::StoredValue &v) { c.SetAccessibleName(v.Text()); }},
        {"Enabled", [](TControl &c, const tw::StoredValue &v) { c.SetEnabled(v.Bool()); }},
        {"Color", [](TControl &c, const tw::StoredValue &v) { c.SetColor(v.Color()); }},
        {"ParentFont", [](TControl &c, const tw::StoredValue &v) { c.SetParentFont(v.Bool()); }},
        {"Font.Name", [](TControl &c, const tw::StoredValue &v) { c.GetFont()->SetName(v.Text()); }},
        {"Font.Height", [](TControl &c, const tw::StoredValue &v) { c.GetFont()->SetHeight(v.Int()); }},
        {"Font.Size", [](TControl &c, const tw::StoredValue &v) { c.GetFont()->SetSize(v.Int()); }},
        {"Font.Color", [](TControl &c, const tw::StoredValue &v) { c.GetFont()->SetColor(v.Color()); }},
        {"Font.Charset", [](TControl &c, const tw::StoredValue &v) { c.GetFont()->SetCharset(v.Enum(CharsetNames)); }},
        {"Font.Style",
         [](TControl &c, const tw::StoredValue &v) {
             // The set is built from nothing and replaces the whole style, so a style the layout
             // does not list is switched off.
             TFontStyles styles;
             for (TFontStyle s : v.Set(FontStyleNames)) styles << s;
             c.GetFont()->SetStyle(styles);
         }},
    }};
    return table;
}

const tw::StoredProperties &TControl::Stored() const { return StoredTable(); }
