#pragma once

#include "../runtime/AnsiString.h"
#include "../runtime/Property.h"
#include "../win32/WinTypes.h"
#include "TColor.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCanvas;

namespace tw {

// Sets `count` pixels from `first` on to `pixel`. A store loop runs well behind memset for a value
// known only at run time; the C library's wide fill (wchar_t is 32 bits here) is memset's own
// engine for 32-bit values.
inline void FillPixels(std::uint32_t *first, std::size_t count, std::uint32_t pixel) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wchar_t must hold one pixel");
    std::wmemset(reinterpret_cast<wchar_t *>(first), static_cast<wchar_t>(pixel), count);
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
// A new bitmap is 0 × 0; SetSize makes it white. Making a picture the system cannot hold (more
// pixels than the platform's limit, or more memory than there is) raises EOutOfResources.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    void SetSize(int width, int height);
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    TCanvas *GetCanvas() const { return canvas_.get(); }

    Property<&TBitmap::GetWidth> Width{this};
    Property<&TBitmap::GetHeight> Height{this};
    Property<&TBitmap::GetCanvas> Canvas{this};

    std::uint32_t *ScanLine(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t *ScanLine(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t *Bits() const { return pixels_.data(); }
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
    std::vector<std::uint32_t> pixels_;
    std::unique_ptr<TCanvas> canvas_;
    TPictureNote note_;
};
