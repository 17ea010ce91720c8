#include "RealizedFont.h"

#include "FaceCache.h"
#include "FontMatcher.h"

#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tw {

namespace {

// Em heights beyond this are drawn at this size: nothing on a screen needs more, and it keeps a
// hostile record from asking FreeType for glyphs of gigabytes.
constexpr std::int64_t MaxEmPixels = 2048;
// A record with height 0 asks for the default size.
constexpr std::int64_t DefaultEmPixels = 12;

} // namespace

RealizedFont::RealizedFont(const LOGFONTA &record, Face *primary, FontMatcher &matcher)
    : record_(record), primary_(primary), matcher_(matcher) {
    // Height: negative is the em height, positive the cell height (ascent plus descent).
    const double cellUnits = std::max(1, primary_->WinAscent() + primary_->WinDescent());
    double emPixels;
    if (record.lfHeight < 0)
        emPixels = static_cast<double>(std::min<std::int64_t>(-std::int64_t(record.lfHeight), MaxEmPixels));
    else if (record.lfHeight > 0)
        emPixels = std::min<double>(record.lfHeight, MaxEmPixels) * primary_->UnitsPerEm() / cellUnits;
    else
        emPixels = DefaultEmPixels;
    emPixels = std::clamp(emPixels, 1.0, double(MaxEmPixels));
    em_ = static_cast<FT_F26Dot6>(std::lround(emPixels * 64));
    const double scale = (em_ / 64.0) / primary_->UnitsPerEm();
    ascent_ = static_cast<int>(std::lround(primary_->WinAscent() * scale));
    descent_ = static_cast<int>(std::lround(primary_->WinDescent() * scale));

    // The angle in tenths of a degree, reduced to one turn before any trigonometry so that 0 and
    // 3600 are the same angle exactly; the quarter turns get exact values.
    angle_ = static_cast<int>(((std::int64_t(record.lfEscapement) % 3600) + 3600) % 3600);
    switch (angle_) {
    case 0: cos_ = 1; sin_ = 0; break;
    case 900: cos_ = 0; sin_ = 1; break;
    case 1800: cos_ = -1; sin_ = 0; break;
    case 2700: cos_ = 0; sin_ = -1; break;
    default: {
        const double radians = angle_ * std::numbers::pi / 1800.0;
        cos_ = std::cos(radians);
        sin_ = std::sin(radians);
    }
    }
    // FreeType's y axis points up, so a turn counter-clockwise on the screen is the plain rotation.
    matrix_.xx = static_cast<FT_Fixed>(std::lround(cos_ * 65536.0));
    matrix_.xy = static_cast<FT_Fixed>(std::lround(-sin_ * 65536.0));
    matrix_.yx = static_cast<FT_Fixed>(std::lround(sin_ * 65536.0));
    matrix_.yy = static_cast<FT_Fixed>(std::lround(cos_ * 65536.0));
}

const RealizedFont::Glyph &RealizedFont::GlyphFor(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(c, Resolve(c)).first->second;
}

RealizedFont::Glyph RealizedFont::Resolve(char32_t c) {
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(primary_->Handle(), c);
    Face *face = primary_;
    if (index == 0) {
        if (Face *fallback = matcher_.MatchFallback(record_, c)) {
            face = fallback;
            index = FT_Get_Char_Index(fallback->Handle(), c);
        }
    }
    glyph.face = face;
    glyph.index = index;
    glyph.advance = AdvanceOf(face, index);
    return glyph;
}

double RealizedFont::AdvanceOf(Face *face, FT_UInt index) {
    if (!face->ActivateSize(em_)) return 0;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face->Handle(), index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP, &advance) != 0) return 0;
    return std::max(0.0, advance / 65536.0);
}

} // namespace tw
