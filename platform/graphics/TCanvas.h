#pragma once

#include "../runtime/AnsiString.h"
#include "../runtime/Property.h"
#include "../runtime/Translation.h"
#include "TBrush.h"
#include "TFont.h"
#include "TextRenderer.h"
#include "Types.h"
#include "../win32/ThreadContext.h"

#include <memory>

class TBitmap;

namespace tw {
class PlatformContext;
}

// The drawing state of a bitmap (its font and brush) and the operations that draw on it. Every
// operation reads the font and brush as they are at that moment; nothing is kept elsewhere.
// Coordinates, sizes and measurements are in units of the bitmap's pixel ratio (its pixels at
// ratio 1): the same calls give the same picture at every ratio, with more pixels above 1.
// A canvas draws text with the caches of the platform context it was made with, its bitmap's
// (TBitmap); drawing or measuring text once that context is gone, or from another thread, is a
// programmer error that a debug build stops.
class TCanvas {
public:
    TCanvas(TBitmap &bitmap, tw::PlatformContext &context);
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TFont *GetFont() const { return font_.get(); }
    TBrush *GetBrush() const { return brush_.get(); }

    Property<&TCanvas::GetFont> Font{this};
    Property<&TCanvas::GetBrush> Brush{this};

    // Fills the rectangle, left and top included, right and bottom excluded, clipped to the
    // bitmap, with the brush colour (a system colour resolved now). A clear brush fills nothing.
    void FillRect(const TRect &rect);

    // Draws the 8-bit text (ANSI code page) with the font's handle and colour, turned by the
    // handle's escapement, with (x, y) the top-left corner of the text's cell. A clear brush draws
    // only the glyphs; a solid one fills the turned cell with the brush colour first.
    void TextOut(int x, int y, const AnsiString &text);

    // The advance width and the cell height of the text in the font, unturned.
    int TextWidth(const AnsiString &text);
    int TextHeight(const AnsiString &text);

    // The picture in words, from its note (TBitmap::Note): "Nothing drawn yet" while no text has
    // been drawn since the picture was last filled whole, then the last text drawn, its angle and
    // its colour on the colour of that fill ("<text>, turned 45 degrees, black on white"), in the
    // ANSI code page.
    AnsiString Describe() const;
    static constexpr const char *NothingDrawn = tw::TrNoop("Nothing drawn yet");

private:
    // The text caches, checked to be still there in a debug build.
    const tw::TextCaches &Text() const;

    TBitmap &bitmap_;
    tw::ContextRef<tw::PlatformContext> context_;
    tw::TextCaches text_;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TBrush> brush_;
};
