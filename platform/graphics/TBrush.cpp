/*
 * Stores brush state, then calls OnChange if set, even when the value is unchanged.
 */
#include "TBrush.h"

void TBrush::SetColor(TColor value) {
    color_ = value;
    style_ = bsSolid;
    if (OnChange) OnChange();
}

void TBrush::SetStyle(TBrushStyle value) {
    style_ = value;
    if (OnChange) OnChange();
}
