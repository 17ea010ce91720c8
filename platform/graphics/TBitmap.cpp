/*
 * Keeps a picture as one block of 32-bit pixels and remembers which part may differ from its last
 * plain colour. SetSize replaces the block and resets that memory; drawing reports its rectangles
 * to Touched, and Fill uses the result to shorten a repeated whole fill. Fill and Touched leave
 * calling Changed to the code that draws.
 */
#include "TBitmap.h"

#include "../runtime/Exception.h"
#include "../runtime/Translation.h"
#include "PlatformContext.h"
#include "TCanvas.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {
[[noreturn]] void OutOfResources() { throw EOutOfResources(tw::AnsiTr("Out of system resources")); }
} // namespace

TBitmap::TBitmap() : TBitmap(tw::Platform()) {}

// The canvas is made before note_ is constructed, so its constructor may keep the reference to
// this bitmap but not read the note.
TBitmap::TBitmap(tw::PlatformContext &context)
    : pixelLimit_(context.BitmapPixelLimit()), canvas_(std::make_unique<TCanvas>(*this, context)) {}

// Defined here because destroying canvas_ needs the complete TCanvas, which the header only
// declares.
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    // A negative extent makes an empty picture.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Larger requests are refused the way the system refuses a bitmap it cannot hold, rather than
    // left to fail somewhere deeper.
    if (count > pixelLimit_) OutOfResources();
    try {
        // Built apart and swapped in, so a failed allocation leaves the old picture and its size
        // intact. After success, earlier row pointers dangle.
        std::vector<std::uint32_t> pixels(count, 0xFFFFFFFFu);
        pixels_.swap(pixels);
        first_ = pixels_.data();
    } catch (const std::bad_alloc &) {
        OutOfResources();
    }
    width_ = width;
    height_ = height;
    plainKnown_ = true;
    plain_ = 0xFFFFFFFFu;
    stainLeft_ = stainTop_ = stainRight_ = stainBottom_ = 0;
    note_ = TPictureNote();
    note_.Background = clWhite;
    Changed();
}

void TBitmap::Touched(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    if (stainLeft_ >= stainRight_ || stainTop_ >= stainBottom_) {
        stainLeft_ = left, stainTop_ = top, stainRight_ = right, stainBottom_ = bottom;
        return;
    }
    // One bounding box: stains (0,0)-(10,10) and (90,90)-(100,100) become (0,0)-(100,100).
    // Covering too much only costs extra writing; covering too little would leave old drawing
    // behind.
    stainLeft_ = std::min(stainLeft_, left);
    stainTop_ = std::min(stainTop_, top);
    stainRight_ = std::max(stainRight_, right);
    stainBottom_ = std::max(stainBottom_, bottom);
}

void TBitmap::Fill(int left, int top, int right, int bottom, std::uint32_t pixel) {
    if (left >= right || top >= bottom) return;
    const bool whole = left == 0 && top == 0 && right == width_ && bottom == height_;
    // With a 10 by 3 stain on a 100 by 50 picture, 30 pixels are rewritten instead of 5000; with
    // no stain, none.
    if (whole && plainKnown_ && pixel == plain_) {
        // Only what was drawn since the last fill differs from it.
        left = stainLeft_, top = stainTop_, right = stainRight_, bottom = stainBottom_;
    }
    if (left < right && top < bottom) {
        if (left == 0 && right == width_) {
            // Whole rows lie end to end: one run, without a loop head and tail per row.
            tw::FillPixels(DrawingRow(top), std::size_t(bottom - top) * std::size_t(width_), pixel);
        } else {
            for (int y = top; y < bottom; ++y) tw::FillPixels(DrawingRow(y) + left, std::size_t(right - left), pixel);
        }
    }
    if (whole) {
        plainKnown_ = true;
        plain_ = pixel;
        stainLeft_ = stainTop_ = stainRight_ = stainBottom_ = 0;
    } else {
        Touched(left, top, right, bottom);
    }
}

// NaN fails both comparisons and so also gives 1.
void TBitmap::SetPixelRatio(double ratio) { pixelRatio_ = ratio >= 1.0 / 16 && ratio <= 16 ? ratio : 1; }

COLORREF TBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
    const std::uint32_t p = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    return tw::ColorRefOf(p);
}

void TBitmap::Changed() {
    if (OnChange) OnChange();
}
