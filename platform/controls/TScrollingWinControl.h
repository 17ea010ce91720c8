#pragma once

#include "TWinControl.h"

// A windowed control whose client area could scroll; the forms of this program never scroll.
class TScrollingWinControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    AnsiString ClassName() const override { return "TScrollingWinControl"; }
};
