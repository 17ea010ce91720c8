/*
 * Checks by measurement whether a picture shows a press, with no reference picture to compare
 * against. InkedPixels turns each pixel that is not background into coordinates along and across
 * the text line, and ShowsPress holds these against the cell computed from the font size, the
 * character count and the pixel ratio. It checks size first, then each inked pixel's colour and
 * place, then the amount of ink and its span, and stops at the first failure.
 */
#include "PixelProbe.h"

#include "graphics/DrawPress.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <sstream>

// Pixels are stored row by row, the order Picture::At relies on for its index.
Picture PictureOf(const TBitmap &bitmap) {
    Picture picture{bitmap.GetWidth(), bitmap.GetHeight(), {}};
    picture.Pixels.reserve(std::size_t(picture.Width) * std::size_t(picture.Height));
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) picture.Pixels.push_back(bitmap.GetPixel(x, y));
    return picture;
}

std::vector<InkedPixel> InkedPixels(const Picture &picture, COLORREF background, double angle, double px, double py) {
    const double a = angle * std::numbers::pi / 180.0;
    // Picture y grows downward, hence the minus in uy. At 90 degrees the line runs along (0, -1),
    // and a point 10 pixels above P gets s = 10, t = 0.
    const double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
    std::vector<InkedPixel> inked;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            // The match is exact, so the faintest antialiased edge counts as ink.
            if (picture.At(x, y) == background) continue;
            const double dx = x + 0.5 - px, dy = y + 0.5 - py;
            inked.push_back({x, y, dx * ux + dy * uy, dx * vx + dy * vy});
        }
    return inked;
}

std::vector<InkedPixel> InkedPixels(const TBitmap &bitmap, COLORREF background, double angle, double px, double py) {
    return InkedPixels(PictureOf(bitmap), background, angle, px, py);
}

std::vector<std::uint32_t> PixelsOf(const TBitmap &bitmap) {
    const std::uint32_t *bits = bitmap.Bits();
    // Copies the raw 32-bit words, the fourth byte included, as one run of width times height.
    return {bits, bits + std::size_t(bitmap.Width) * std::size_t(bitmap.Height)};
}

namespace {

// The integer division gives 206 for a side of 413.
constexpr int SurfaceSize = tw::SurfaceSide, Corner = tw::SurfaceSide / 2;

std::string Hex(COLORREF c) {
    // A stream of its own keeps the hex base and the zero fill from sticking to the caller's
    // stream.
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(6) << std::setfill('0') << c;
    return out.str();
}

// Whether every channel of c lies between the same channels of a and b.
bool Between(COLORREF c, COLORREF a, COLORREF b) {
    for (int shift : {0, 8, 16}) {
        // The smaller value is taken as the low bound, so either colour may be the darker. For red
        // on white, the red channel has to be 255 while green and blue may take any value.
        const int v = int(c >> shift) & 0xFF, lo = std::min(int(a >> shift) & 0xFF, int(b >> shift) & 0xFF),
                  hi = std::max(int(a >> shift) & 0xFF, int(b >> shift) & 0xFF);
        if (v < lo || v > hi) return false;
    }
    return true;
}

} // namespace

std::ostream &operator<<(std::ostream &out, const PressLook &look) {
    out << look.Characters << " characters at " << look.Angle << " degrees, " << Hex(ColorToRGB(look.Text)) << " on "
        << Hex(ColorToRGB(look.Background));
    if (look.PixelsPerInch != 96) out << ", " << look.PixelsPerInch << " pixels per inch";
    if (look.PixelRatio != 1) out << ", device pixel ratio " << look.PixelRatio;
    return out;
}

::testing::AssertionResult ShowsPress(const Picture &picture, const PressLook &look) {
    const double ratio = look.PixelRatio;
    // Halves round up: 413 at a ratio of 1.5 is 619.5, so the side is 620.
    const int side = int(std::lround(SurfaceSize * ratio));
    if (picture.Width != side || picture.Height != side)
        return ::testing::AssertionFailure() << "the picture is " << picture.Width << " x " << picture.Height;
    const COLORREF text = ColorToRGB(look.Text), background = ColorToRGB(look.Background);
    const auto ink = InkedPixels(picture, background, look.Angle, Corner * ratio, Corner * ratio);
    // Text in the background's colour cannot be seen, so here no ink is the right result; the ink
    // checks below would reject it.
    if (text == background) {
        if (ink.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << ink.size() << " pixels differ from the background, the first at "
                                             << ink[0].x << "," << ink[0].y;
    }
    // 24 points: a third of the pixels per inch; the Kai face's cell is 35/32 of its em.
    const double em = std::round(look.PixelsPerInch / 3.0) * ratio, cellHeight = std::round(em * 35 / 32);
    // Four characters at 96 pixels per inch give an em of 32 and a cell of 128 x 35; at a ratio of
    // 2 it is 64 and 256 x 70.
    const double width = em * look.Characters;
    // Antialiasing may spill half a pixel over each side of the cell, measured at pixel centres.
    constexpr double slack = 1.5;
    std::size_t solid = 0;
    // The limits start reversed, so the first inked pixel sets all four.
    double sMin = 1e9, sMax = -1e9, tMin = 1e9, tMax = -1e9;
    for (const InkedPixel &p : ink) {
        const COLORREF c = picture.At(p.x, p.y);
        if (!Between(c, text, background))
            return ::testing::AssertionFailure() << "the pixel at " << p.x << "," << p.y << " is " << Hex(c)
                                                 << ", neither " << Hex(background) << " nor a blend toward " << Hex(text);
        // For the 128 x 35 cell, s may run from -1.5 to 129.5 and t from -1.5 to 36.5.
        if (p.s < -slack || p.s > width + slack || p.t < -slack || p.t > cellHeight + slack)
            return ::testing::AssertionFailure() << "ink at " << p.x << "," << p.y << " lies outside the turned cell ("
                                                 << std::fixed << std::setprecision(1) << p.s << " along the line, "
                                                 << p.t << " across it; the cell is " << width << " x " << cellHeight << ")";
        solid += c == text;
        sMin = std::min(sMin, p.s);
        sMax = std::max(sMax, p.s);
        tMin = std::min(tMin, p.t);
        tMax = std::max(tMax, p.t);
    }
    // Each character of the Kai face inks well over a hundred pixels, dozens of them whole.
    if (double(ink.size()) < 100 * look.Characters * ratio * ratio || double(solid) < 10 * look.Characters * ratio * ratio)
        return ::testing::AssertionFailure() << "too little ink: " << ink.size() << " pixels, " << solid
                                             << " of them in the text colour";
    // The glyphs span the cell: the first starts near its corner, the last ends near the far side
    // (within its side bearing, under a quarter em), and the ink reaches from near the top of the cell to near its bottom.
    const double margin = em / 4;
    // With an em of 32 the margin is 8: the ink of four characters has to start by 8 and reach 120
    // along the line, and start by 8 and reach 27 across it.
    if (sMin > margin || sMax < width - margin || tMin > margin || tMax < cellHeight - margin)
        return ::testing::AssertionFailure() << std::fixed << std::setprecision(1) << "the ink spans " << sMin << ".."
                                             << sMax << " along the line and " << tMin << ".." << tMax
                                             << " across it, not the cell's 0.." << width << " and 0.." << cellHeight;
    return ::testing::AssertionSuccess() << std::fixed << std::setprecision(1) << ink.size() << " inked pixels, " << solid << " in the text colour, spanning "
                                         << sMin << ".." << sMax << " x " << tMin << ".." << tMax;
}
