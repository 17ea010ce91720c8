#pragma once

#include "TControl.h"

// A control that only paints itself: it holds no other controls and never takes the focus.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    AnsiString ClassName() const override { return "TGraphicControl"; }
};
