#pragma once

#include "Peers.h"
#include "TComponent.h"
#include "graphics/TColor.h"
#include "graphics/TFont.h"
#include "runtime/Property.h"

#include <memory>
#include <vector>

class TWinControl;
namespace tw {
struct StoredProperties;
}

// A control: a component shown on the screen, standing in front of one native widget, its peer
// (Peers.h), that it makes in its constructor and owns. Positions are pixels relative to the
// parent's client area. The widget becomes a child of the parent's widget while the control has a
// parent; before a control or its parent is freed, the widget is taken out of the parent widget
// again, so the toolkit's own deletion of children never reaches a widget that a control owns.
//
// Teardown: every concrete control's destructor calls DestroyPeer first, before any of its own
// members goes; from then on the widget is gone and nothing it does can reach the control.
class TControl : public TComponent {
public:
    explicit TControl(TComponent *owner);
    ~TControl() override;

    AnsiString ClassName() const override { return "TControl"; }
    // The properties a form's layout may store for this class of control (StoredProperties.h),
    // each class's table before its base's.
    static const tw::StoredProperties &StoredTable();
    virtual const tw::StoredProperties &Stored() const;

    // The native widget this control shows itself with (null once the peer is destroyed).
    tw::NativeWidget Widget() const { return peer_ ? peer_->Widget() : tw::NativeWidget{}; }
    tw::ControlPeer *Peer() const { return peer_.get(); }

    int GetLeft() const { return left_; }
    void SetLeft(int value) { SetBounds(value, GetTop(), GetWidth(), GetHeight()); }
    int GetTop() const { return top_; }
    void SetTop(int value) { SetBounds(GetLeft(), value, GetWidth(), GetHeight()); }
    virtual int GetWidth() const { return width_; }
    void SetWidth(int value) { SetBounds(GetLeft(), GetTop(), value, GetHeight()); }
    virtual int GetHeight() const { return height_; }
    void SetHeight(int value) { SetBounds(GetLeft(), GetTop(), GetWidth(), value); }
    // Moves and resizes at once; setting the values the control already has changes nothing.
    virtual void SetBounds(int left, int top, int width, int height);
    // Multiplies the stored geometry by numerator / denominator, for the layout's scaling rule.
    virtual void ScaleBy(int numerator, int denominator);

    TWinControl *GetParent() const { return parent_; }
    void SetParent(TWinControl *value);

    bool GetVisible() const { return visible_; }
    virtual void SetVisible(bool value);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool value);

    // The control's text: what Caption and Text both stand for.
    virtual AnsiString GetText() const { return text_; }
    virtual void SetText(const AnsiString &value);

    TColor GetColor() const { return color_; }
    void SetColor(TColor value);
    TFont *GetFont() const { return font_.get(); }
    bool GetParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // The name assistive tools announce for the control. A name set here stays; without one, a
    // label whose FocusControl is this control gives it its caption (NameFromLabel).
    AnsiString GetAccessibleName() const;
    void SetAccessibleName(const AnsiString &value);
    void NameFromLabel(const AnsiString &caption);

    Property<&TControl::GetLeft, &TControl::SetLeft> Left{this};
    Property<&TControl::GetTop, &TControl::SetTop> Top{this};
    Property<&TControl::GetWidth, &TControl::SetWidth> Width{this};
    Property<&TControl::GetHeight, &TControl::SetHeight> Height{this};
    Property<&TControl::GetParent, &TControl::SetParent> Parent{this};
    Property<&TControl::GetVisible, &TControl::SetVisible> Visible{this};
    Property<&TControl::GetEnabled, &TControl::SetEnabled> Enabled{this};
    Property<&TControl::GetText, &TControl::SetText> Caption{this};
    Property<&TControl::GetText, &TControl::SetText> Text{this};
    Property<&TControl::GetColor, &TControl::SetColor> Color{this};
    Property<&TControl::GetFont> Font{this};
    Property<&TControl::GetParentFont, &TControl::SetParentFont> ParentFont{this};
    Property<&TControl::GetAccessibleName, &TControl::SetAccessibleName> AccessibleName{this};

    // Resolves the control's colours anew, after the system colours have changed.
    virtual void SysColorsChanged();
    // The layout has been applied: the widget takes the font and the geometry that were held back
    // meanwhile.
    void Loaded() override;

protected:
    // Called once by each concrete control's constructor with the peer it stands in front of.
    void SetPeer(std::unique_ptr<tw::ControlPeer> peer);
    // The one teardown point: takes the children's widgets out of this one, cuts the peer's
    // back-pointer and destroys the peer. Every concrete control calls it first in its destructor;
    // calling it again does nothing.
    void DestroyPeer() noexcept;
    // The peer as the kind its control made.
    template <class P>
    P &PeerAs() const { return static_cast<P &>(*peer_); }
    // Puts the stored geometry on the widget; while the layout is being applied, only once at its
    // end (Loaded), since every move of a system window costs a round of messages.
    virtual void ApplyBounds();
    // Puts the font on the widget, held back as the geometry is while the layout is applied.
    void ApplyFont();
    // Puts the colour and the font colour on the widget.
    void ApplyColors();
    virtual void FontChanged();

    // Whether the widget fills its background with the control's Color.
    void SetFillsBackground(bool fills) { fillsBackground_ = fills; }

private:
    friend class TWinControl;
    void ParentFontChangedTo(const TFont &font);

    std::unique_ptr<tw::ControlPeer> peer_;
    TWinControl *parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentFont_ = true;
    bool fillsBackground_ = false;
    bool inheritingFont_ = false;
    bool ownAccessibleName_ = false;
    bool boundsHeld_ = false;
    bool fontHeld_ = false;
    AnsiString text_;
    TColor color_ = clBtnFace;
    std::unique_ptr<TFont> font_;
};
