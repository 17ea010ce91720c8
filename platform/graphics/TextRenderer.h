#pragma once

#include "../runtime/Result.h"
#include "../win32/WinGdi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TBitmap;

namespace tw {

// The start of what a press that no face can draw says on Windows: "No TrueType font can draw the
// text: neither <face> nor any other TrueType font is installed" ("TrueType" only for a record
// that asks for TrueType alone; "no font is installed" for a record without a face name).
std::string NoFaceMessage(const LOGFONTA &record);

#ifdef _WIN32
// On Windows GDI keeps what drawing text touches: the renderer is given nothing.
struct TextCaches {};
#else
class BlendRamps;
class FaceCache;
class FontCache;
class FontMatcher;
class GlyphCache;

// What drawing text touches: the faces, the matcher, the realised fonts, the glyph images and the
// blend ramps, all of one platform context (PlatformContext::Text).
struct TextCaches {
    FaceCache &Faces;
    FontMatcher &Matcher;
    FontCache &Fonts;
    GlyphCache &Glyphs;
    BlendRamps &Ramps;
};
#endif

// Draws 8-bit text (ANSI code page) turned by a logical font record's escapement onto a bitmap.
//
// The frame of a turned string, for an angle a counter-clockwise on the screen (y grows
// downward): u = (cos a, -sin a) runs along the baseline, v = (sin a, cos a) from the tops of the
// characters down. (x, y) is the top-left corner P of the string's cell; the cell is the
// rectangle P + s·u + t·v with 0 <= s <= the string's advance width and 0 <= t <= the cell
// height (ascent plus descent). The pen starts on the baseline at P + ascent·v and moves along u
// by each character's advance; each glyph's outline is turned by a and placed at the pen.
class TextRenderer {
public:
    // Readies the record for drawing, as a canvas does when its font is given a new handle, that
    // is once per press: the font files that failed to open before are tried again, and when no
    // face at all can draw the record the result is NoFace, whose message says what is missing
    // and which package provides it.
    static Status Prepare(const TextCaches &caches, const LOGFONTA &record);

    // Draws the text in `color` (0x00BBGGRR). With a background colour the turned cell is filled
    // with it first; without one only the glyphs' pixels change. Prepare's NoFace, and nothing
    // drawn, when no face can draw the record and the text is not empty.
    static Status Draw(const TextCaches &caches, TBitmap &bitmap, int x, int y, std::string_view text, const LOGFONTA &record,
                     COLORREF color, std::optional<COLORREF> background);

    // The unturned advance width of the text, rounded, and the cell height of the record's font;
    // 0 when no face matches.
    static int Width(const TextCaches &caches, std::string_view text, const LOGFONTA &record);
    static int Height(const TextCaches &caches, const LOGFONTA &record);
#ifdef _WIN32
    // The family name (UTF-8) of the face GDI's font mapper draws the record with; empty when none.
    static std::string FaceName(const LOGFONTA &record);
#endif
};

} // namespace tw
