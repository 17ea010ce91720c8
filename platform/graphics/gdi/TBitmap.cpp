// The bitmap on Windows: a DIB section in a memory device context, filled by GDI.
#include "../TBitmap.h"

#include "../../runtime/Exception.h"
#include "../PlatformContext.h"
#include "../TCanvas.h"

#include <algorithm>

namespace {
[[noreturn]] void OutOfResources() { throw EOutOfResources("Out of system resources"); }

// Swaps the red and blue bytes and drops the top one: pixel 0x00112233 becomes COLORREF
// 0x00332211.
COLORREF ColorOfPixel(std::uint32_t p) { return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16); }
} // namespace

TBitmap::TBitmap() : TBitmap(tw::Platform()) {}

TBitmap::TBitmap(tw::PlatformContext &context)
    : pixelLimit_(context.BitmapPixelLimit()), canvas_(std::make_unique<TCanvas>(*this, context)) {}

TBitmap::~TBitmap() { FreePicture(); }

// Leaves width_ and height_ as they were, so a caller that keeps the bitmap must set them next, as
// SetSize does.
void TBitmap::FreePicture() {
    if (dc_ != nullptr) {
        // GDI will not delete a bitmap that is still selected into a device context, so the
        // context gets its first bitmap back before either goes.
        SelectObject(dc_, dcBitmap_);
        DeleteDC(dc_);
    }
    if (dib_ != nullptr) DeleteObject(dib_);
    dc_ = nullptr;
    dib_ = nullptr;
    dcBitmap_ = nullptr;
    first_ = nullptr;
}

void TBitmap::SetSize(int width, int height) {
    // A negative extent makes an empty picture.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Widened before multiplying, so two large extents do not overflow int ahead of the limit
    // check.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count > pixelLimit_) OutOfResources();

    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    void *bits = nullptr;
    if (count > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down: row 0 is the top row
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr) OutOfResources();
        dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dib == nullptr || bits == nullptr) {
            DeleteDC(dc);
            OutOfResources();
        }
    }
    // The old picture goes only once the new section exists: a throw above leaves the bitmap as it
    // was.
    FreePicture();
    width_ = width;
    height_ = height;
    if (count > 0) {
        dc_ = dc;
        dib_ = dib;
        dcBitmap_ = SelectObject(dc_, dib_);
        first_ = static_cast<std::uint32_t *>(bits);
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
        // GDI may batch its calls; the flush finishes them before the pixels are read straight
        // through first_.
        GdiFlush();
    }
    note_ = TPictureNote();
    note_.Background = clWhite;
    Changed();
}

// GDI keeps no record of what it drew; every fill is a fill of its whole rectangle.
void TBitmap::Touched(int, int, int, int) {}

void TBitmap::Fill(int left, int top, int right, int bottom, std::uint32_t pixel) {
    if (left >= right || top >= bottom || dc_ == nullptr) return;
    HBRUSH brush = CreateSolidBrush(ColorOfPixel(pixel));
    if (brush == nullptr) OutOfResources();
    const RECT rect{left, top, right, bottom};
    ::FillRect(dc_, &rect, brush);
    DeleteObject(brush);
    GdiFlush();
}

// A ratio outside 1/16 to 16 becomes 1, and so does NaN, which fails both comparisons.
void TBitmap::SetPixelRatio(double ratio) { pixelRatio_ = ratio >= 1.0 / 16 && ratio <= 16 ? ratio : 1; }

COLORREF TBitmap::GetPixel(int x, int y) const {
    // An empty picture has no valid coordinate, so its null first_ is never read.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
    // Rows of 32-bit pixels need no padding, so row y starts exactly y * width_ pixels in.
    return ColorOfPixel(first_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
}

void TBitmap::Changed() {
    if (OnChange) OnChange();
}
