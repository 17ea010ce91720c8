#include "FormScaling.h"

#include "win32/WinBase.h"

#include <algorithm>
#include <cstdlib>

namespace tw {

namespace {

// However large the screen says it is, the layout grows at most this many times.
constexpr int MostScale = 8;

// The largest height of "0" at which the scaled client area fits the available area.
int LargestTextHeight(const DensityInput &input, int storedTextHeight) {
    int most = storedTextHeight * MostScale;
    const TRect &area = input.Available;
    if (area.Width() <= 0 || area.Height() <= 0 || input.ClientWidth <= 0 || input.ClientHeight <= 0) return most;
    most = std::min(most, MulDiv(area.Width() - FrameAllowanceX, storedTextHeight, input.ClientWidth));
    most = std::min(most, MulDiv(area.Height() - FrameAllowanceY, storedTextHeight, input.ClientHeight));
    return std::max(most, storedTextHeight);
}

} // namespace

DensityScale ScaleForDensity(const DensityInput &input, const std::function<int(int fontHeight)> &textHeightOfZero) {
    const int stored = input.StoredFontHeight;
    const int screen = input.ScreenPixelsPerInch;
    if (screen <= 0 || screen == input.LayoutPixelsPerInch) return {stored, 1, 1};
    const int before = textHeightOfZero(stored);
    int height = MulDiv(stored, screen, input.LayoutPixelsPerInch);
    int after = textHeightOfZero(height);
    if (before <= 0) return {height, 1, 1};
    // Never below the stored size: smaller controls round a drawing area of fixed size would
    // slide under it, and a smaller font in controls of the stored size would only be harder to read.
    if (after <= before) return {stored, 1, 1};
    // Never beyond what the screen can show: the font (and with it the layout) grows only as far
    // as the client area still fits the available area.
    const int most = LargestTextHeight(input, before);
    if (after > most) {
        height = MulDiv(stored, most, before);
        after = textHeightOfZero(height);
        while (after > most && std::abs(height) > std::abs(stored)) {
            height += height < 0 ? 1 : -1;
            after = textHeightOfZero(height);
        }
        if (after <= before) return {height, 1, 1};
    }
    return {height, after, before};
}

TPoint PlaceOnScreen(const TRect &available, int left, int top, int outerWidth, int outerHeight) {
    if (available.Width() <= 0 || available.Height() <= 0) return {left, top};
    // Moved in from the right and the bottom as far as needed, but never past the left or the top.
    return {std::max(available.Left, std::min(left, available.Right - outerWidth)),
            std::max(available.Top, std::min(top, available.Bottom - outerHeight))};
}

} // namespace tw
