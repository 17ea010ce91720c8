#pragma once

#include "TGraphicControl.h"

class TWinControl;

// A line of text at the control's top left, on the parent's colour, without word wrap. With
// AutoSize on, the label takes the size of its text. A label with a FocusControl names that
// control for assistive tools with its caption (an '&' marks the accelerator key and is left out,
// "&&" stands for one '&'), and is the control's buddy: its accelerator key focuses the control.
class TLabel : public TGraphicControl {
public:
    static constexpr const char *StaticClassName = "TLabel";

    explicit TLabel(TComponent *owner);
    ~TLabel() override;

    AnsiString ClassName() const override { return StaticClassName; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    void SetText(const AnsiString &value) override;

    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    TWinControl *GetFocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl *value);

    Property<&TLabel::GetAutoSize, &TLabel::SetAutoSize> AutoSize{this};
    Property<&TLabel::GetFocusControl, &TLabel::SetFocusControl> FocusControl{this};

    // The caption as read aloud: without the accelerator marks.
    static AnsiString WithoutAccelerator(const AnsiString &caption);

    void Loaded() override;

protected:
    void FontChanged() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    void AdjustSize();

    bool autoSize_ = true;
    TWinControl *focusControl_ = nullptr;
};
