#pragma once

#include "../runtime/Property.h"
#include "TColor.h"

#include <functional>

enum TBrushStyle { bsSolid, bsClear };

// The fill of a canvas. Writing Color makes the brush solid; a clear brush means text is drawn
// without a background box.
class TBrush {
public:
    TBrush() = default;
    TBrush(const TBrush &) = delete;
    TBrush &operator=(const TBrush &) = delete;

    TColor GetColor() const { return color_; }
    void SetColor(TColor value);
    TBrushStyle GetStyle() const { return style_; }
    void SetStyle(TBrushStyle value);

    Property<&TBrush::GetColor, &TBrush::SetColor> Color{this};
    Property<&TBrush::GetStyle, &TBrush::SetStyle> Style{this};

    std::function<void()> OnChange;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};
