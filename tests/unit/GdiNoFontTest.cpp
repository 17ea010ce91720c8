// A press on a Windows without a single font (run in the tests' Wine prefix with no fonts at all,
// TILTWRITER_WINE_FONTS=none): the same error as on Linux, and the picture left as it was.
#include "Press.h"
#include "PixelProbe.h"

#include "graphics/TCanvas.h"
#include "runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiWithoutFonts, APressSaysNoTrueTypeFontCanDrawTheTextAndLeavesThePictureAsItWas) {
    Surface surface;
    surface.bitmap.Canvas->Brush->Color = clNavy;
    surface.bitmap.Canvas->FillRect(Rect(0, 0, 413, 413));
    const std::vector<std::uint32_t> before = PixelsOf(surface.bitmap);
    try {
        Press(surface.bitmap, 90, clBlack, clYellow);
        FAIL() << "the press drew without a font";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, "No TrueType font can draw the text: neither " + KaiFaceName +
                                 " nor any other TrueType font is installed. Install a TrueType font in Windows' Fonts folder.");
    }
    EXPECT_EQ(PixelsOf(surface.bitmap), before);
}

} // namespace
