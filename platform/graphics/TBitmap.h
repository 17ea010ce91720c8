#pragma once

#include "../runtime/AnsiString.h"
#include "../runtime/Property.h"
#include "../win32/WinTypes.h"
#include "TColor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCanvas;

namespace tw {

class PlatformContext;

// Sets `count` pixels from `first` on to `pixel`. A store loop runs well behind memset for a value
// known only at run time; the C library's wide fill (wchar_t is 32 bits here) is memset's own
// engine for 32-bit values.
inline void FillPixels(std::uint32_t *first, std::size_t count, std::uint32_t pixel) {
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
        std::wmemset(reinterpret_cast<wchar_t *>(first), static_cast<wchar_t>(pixel), count);
    } else {
        // Windows: wchar_t is 16 bits there.
        std::fill_n(first, count, pixel);
    }
}

} // namespace tw

// What the picture shows, as far as its canvas has drawn it: the colour of the last fill of the
// whole picture and the text drawn since, with the escapement of its font (tenths of a degree)
// and its colour. A copy of the picture that leaves the program carries this description.
struct TPictureNote {
    std::optional<TColor> Background;
    bool HasText = false;
    AnsiString Text;
    int Escapement = 0;
    TColor TextColor = clBlack;
};

// An off-screen picture of 32-bit pixels, each 0xFFRRGGBB in a native-endian 32-bit word, rows
// top to bottom without padding: the layout a Qt image of format RGB32 shows without a copy.
// On Windows the picture is a top-down 32-bit DIB section selected into a memory device context
// of its own, drawn on by GDI, which leaves the top byte of each pixel 0 (0x00RRGGBB).
// A new bitmap is 0 × 0; SetSize makes it white. Making a picture the system cannot hold (more
// pixels than the platform's limit, or more memory than there is) raises EOutOfResources.
// A bitmap belongs to a platform context, the current one where it is made without one: it keeps
// that context's pixel limit, and its canvas draws text with that context's caches, so the bitmap
// must end before the context does and be drawn on from the context's thread alone.
class TBitmap {
public:
    TBitmap();
    explicit TBitmap(tw::PlatformContext &context);
    ~TBitmap();
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    // The size in pixels of the picture itself.
    void SetSize(int width, int height);
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    // Pixels of the picture per unit of its canvas's coordinates: the canvas scales whatever it
    // draws (rectangles, text positions, font sizes) by it, so that a picture made for a screen
    // of device pixel ratio 2 holds twice as many pixels each way and looks the same, only finer.
    // 1 for a new bitmap; ratios outside 1/16 to 16 are taken as 1.
    double GetPixelRatio() const { return pixelRatio_; }
    void SetPixelRatio(double ratio);
    TCanvas *GetCanvas() const { return canvas_.get(); }

    Property<&TBitmap::GetWidth> Width{this};
    Property<&TBitmap::GetHeight> Height{this};
    Property<&TBitmap::GetCanvas> Canvas{this};

    // A row of pixels to read or change freely; after that the bitmap no longer knows which of its
    // pixels are plain (see Fill).
    std::uint32_t *ScanLine(int y) {
        plainKnown_ = false;
        return DrawingRow(y);
    }
    const std::uint32_t *ScanLine(int y) const { return first_ + std::size_t(y) * std::size_t(width_); }

    // For the canvas and the text renderer, which report what they change: a row to draw on, and
    // the rectangle of pixels drawn, left and top included, right and bottom excluded.
    std::uint32_t *DrawingRow(int y) { return first_ + std::size_t(y) * std::size_t(width_); }
    void Touched(int left, int top, int right, int bottom);

    // Fills the rectangle, which lies inside the picture, with the pixel. The bitmap knows the
    // pixels drawn on since it was last filled whole: filling it whole again in the same colour
    // rewrites only those, which at a high pixel ratio saves most of the cost of a press.
    void Fill(int left, int top, int right, int bottom, std::uint32_t pixel);
    const std::uint32_t *Bits() const { return first_; }
#ifdef _WIN32
    // The memory device context the picture is selected into, for GDI to draw on; null while
    // the picture is empty. GDI's drawing is flushed to the pixels before each call returns.
    HDC DeviceContext() const { return dc_; }
#endif
    // The pixel at (x, y) as 0x00BBGGRR; 0xFFFFFFFF outside the picture.
    COLORREF GetPixel(int x, int y) const;

    // What the picture shows; SetSize makes it a plain clWhite picture.
    const TPictureNote &Note() const { return note_; }
    TPictureNote &Note() { return note_; }

    // Called after every change of the picture, so that whoever shows it can repaint.
    std::function<void()> OnChange;
    void Changed();

private:
    int width_ = 0;
    int height_ = 0;
    double pixelRatio_ = 1;
    std::size_t pixelLimit_;
    std::uint32_t *first_ = nullptr; // the first pixel of the top row
#ifdef _WIN32
    void FreePicture();
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ dcBitmap_ = nullptr; // what the device context held before the picture
#else
    std::vector<std::uint32_t> pixels_;
#endif
    // Every pixel outside the stained rectangle is `plain_`, while plainKnown_.
    bool plainKnown_ = true;
    std::uint32_t plain_ = 0xFFFFFFFFu;
    int stainLeft_ = 0, stainTop_ = 0, stainRight_ = 0, stainBottom_ = 0;
    std::unique_ptr<TCanvas> canvas_;
    TPictureNote note_;
};
