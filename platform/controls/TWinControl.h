#pragma once

#include "TControl.h"

#include <vector>

// A control that can hold other controls and take the keyboard focus. Its children are listed in
// the order they were given this parent; TabOrder sorts them for the Tab key.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent *owner);
    ~TWinControl() override;

    AnsiString ClassName() const override { return "TWinControl"; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;

    int GetControlCount() const { return static_cast<int>(controls_.size()); }
    TControl *GetControl(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

    int GetTabOrder() const { return tabOrder_; }
    void SetTabOrder(int value);
    bool GetTabStop() const { return tabStop_; }
    void SetTabStop(bool value);

    // Whether the control can take the focus now: a tab stop, visible and enabled, and so are all
    // its parents.
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();
    // Moves the focus here, for the reason given (a field entered by Tab selects its text).
    void Focus(tw::FocusReason reason);

    Property<&TWinControl::GetControlCount> ControlCount{this};
    Property<&TWinControl::GetTabOrder, &TWinControl::SetTabOrder> TabOrder{this};
    Property<&TWinControl::GetTabStop, &TWinControl::SetTabStop> TabStop{this};

    // Whether the layout may place other controls inside this one.
    virtual bool AcceptsControls() const { return false; }

    // The windowed children in tab order (TabOrder, then the order they were added).
    std::vector<TWinControl *> TabList() const;

    void SysColorsChanged() override;

protected:
    void FontChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl *control);

    std::vector<TControl *> controls_;
    int tabOrder_ = -1;
    int tabSequence_ = 0;
    bool tabStop_ = false;
};
