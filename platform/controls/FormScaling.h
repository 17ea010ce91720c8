#pragma once

#include "graphics/Types.h"

#include <functional>

// How a form's layout fits the screen: plain rules, with the toolkit's measures passed in.
namespace tw {

// What the density rule starts from: the window font's stored height, the pixels per inch the
// layout was made for and the screen's, the stored client area, and the part of the screen that
// windows may cover (empty where there is no screen).
struct DensityInput {
    int StoredFontHeight = 0;
    int LayoutPixelsPerInch = 96;
    int ScreenPixelsPerInch = 96;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TRect Available;
};

// The window font's new height, and the ratio by which every stored position and size grows
// (Numerator / Denominator; 1 / 1 when nothing grows).
struct DensityScale {
    int FontHeight = 0;
    int Numerator = 1;
    int Denominator = 1;
    bool operator==(const DensityScale &) const = default;
};

// The density rule. The layout's pixels are for LayoutPixelsPerInch. On a screen of another
// density the window font's height is scaled to the screen, and when the height of "0" in the
// scaled font (textHeightOfZero, the toolkit's measure) exceeds its height in the stored font,
// the layout grows by the ratio of the two heights. It never shrinks below its stored size (a
// sparser screen shows it as stored), and grows only as far as the client area, with room for a
// frame, still fits the available area, at most eightfold; beyond that the font stays smaller too.
DensityScale ScaleForDensity(const DensityInput &input, const std::function<int(int fontHeight)> &textHeightOfZero);

// Room for a window manager's frame around the client area, taken until the window has a frame
// of its own to measure: its sides and its title bar.
inline constexpr int FrameAllowanceX = 8;
inline constexpr int FrameAllowanceY = 32;

// Where a window of that outer size goes when it is first shown: at (left, top) where it fits the
// available area there; otherwise moved left and up just enough to fit, but never past the area's
// left or top edge, so that its top-left corner and title bar stay on the screen. An empty area
// leaves it where it is.
TPoint PlaceOnScreen(const TRect &available, int left, int top, int outerWidth, int outerHeight);

} // namespace tw
