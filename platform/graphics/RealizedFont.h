#pragma once

#include "../win32/WinGdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_map>

namespace tw {

class Face;
class FontMatcher;

// A logical font record made real: its face, its em size, its cell metrics and its angle, and
// for each character the face, glyph and advance that draw it. Every press makes a new font
// handle, but the same record finds the same realised font.
class RealizedFont {
public:
    struct Glyph {
        Face *face = nullptr; // the primary face or the fallback that has the character; never null
        FT_UInt index = 0;
        double advance = 0;   // unturned advance width in pixels, unhinted
    };

    // `matcher` finds the faces for characters the primary face lacks; it outlives the font.
    RealizedFont(const LOGFONTA &record, Face *primary, FontMatcher &matcher);
    RealizedFont(const RealizedFont &) = delete;
    RealizedFont &operator=(const RealizedFont &) = delete;

    FT_F26Dot6 Em() const { return em_; }       // em height, 26.6 pixels
    int Ascent() const { return ascent_; }       // pixels above the baseline, internal leading included
    int Descent() const { return descent_; }     // pixels below the baseline
    int CellHeight() const { return ascent_ + descent_; }
    int AngleTenths() const { return angle_; }   // 0 .. 3599
    double Cos() const { return cos_; }
    double Sin() const { return sin_; }
    const FT_Matrix &Matrix() const { return matrix_; }

    // The glyph that draws c: from the primary face, else from a fallback face that has it, else
    // the primary face's missing-glyph box, so that every character shows.
    const Glyph &GlyphFor(char32_t c);

private:
    Glyph Resolve(char32_t c);
    double AdvanceOf(Face *face, FT_UInt index);

    LOGFONTA record_;
    Face *primary_;
    FontMatcher &matcher_;
    FT_F26Dot6 em_ = 64;
    int ascent_ = 0;
    int descent_ = 0;
    int angle_ = 0;
    double cos_ = 1;
    double sin_ = 0;
    FT_Matrix matrix_{0x10000, 0, 0, 0x10000};
    std::unordered_map<char32_t, Glyph> glyphs_;
};

} // namespace tw
