/*
 * Reads finished pictures for the tests, either as pixels placed in a turned string's frame or as
 * a flat copy to compare.
 */
#include "PixelProbe.h"

#include <cmath>
#include <numbers>

std::vector<InkedPixel> InkedPixels(const TBitmap &bitmap, COLORREF background, double angle, double px, double py) {
    const double a = angle * std::numbers::pi / 180.0;
    // Screen y grows downwards, hence the minus: at 90 degrees the baseline points up, (0, -1),
    // and t runs right, (1, 0).
    const double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
    std::vector<InkedPixel> inked;
    for (int y = 0; y < bitmap.Height; ++y)
        for (int x = 0; x < bitmap.Width; ++x) {
            if (bitmap.GetPixel(x, y) == background) continue;
            const double dx = x + 0.5 - px, dy = y + 0.5 - py;
            inked.push_back({x, y, dx * ux + dy * uy, dx * vx + dy * vy});
        }
    return inked;
}

std::vector<std::uint32_t> PixelsOf(const TBitmap &bitmap) {
    const std::uint32_t *bits = bitmap.Bits();
    return {bits, bits + std::size_t(bitmap.Width) * std::size_t(bitmap.Height)};
}
