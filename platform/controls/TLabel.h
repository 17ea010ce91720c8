#pragma once

#include "TGraphicControl.h"

// A line of text at the control's top left, on the parent's colour, without word wrap. With
// AutoSize on, the label takes the size of its text.
class TLabel : public TGraphicControl {
public:
    static constexpr const char *StaticClassName = "TLabel";

    explicit TLabel(TComponent *owner);
    ~TLabel() override;

    AnsiString ClassName() const override { return StaticClassName; }
    void SetText(const AnsiString &value) override;

    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    Property<TLabel, bool, &TLabel::GetAutoSize, &TLabel::SetAutoSize> AutoSize{this};

    void Loaded() override;

protected:
    void FontChanged() override;

private:
    void AdjustSize();

    bool autoSize_ = true;
};
