#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tw {

class Face;

// A glyph's coverage, rendered from its turned outline: one byte per pixel, 0 to 255, rows top
// to bottom. (Left, Top) is the top-left pixel relative to the pen's whole-pixel position, y
// growing downward.
struct GlyphImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    std::vector<std::uint8_t> Coverage;
    // Per row, the columns [first, last) outside which the coverage is 0, so blending skips the
    // empty margins of thin strokes.
    struct Span {
        std::uint16_t First, Last;
    };
    std::vector<Span> Spans;
};

// Turned glyph images by face, glyph, em size, angle and the pen's sub-pixel offset, so a press
// that draws what an earlier one drew blends stored coverage without asking FreeType again.
class GlyphCache {
public:
    // The pen's fractional offset is kept in steps of 1/SubpixelSteps pixel.
    static constexpr int SubpixelSteps = 8;

    struct Key {
        const Face *face;
        FT_UInt glyph;
        FT_F26Dot6 em;
        std::int32_t angle;
        std::uint8_t subX;
        std::uint8_t subY;
        bool operator==(const Key &) const = default;
    };

    GlyphCache() = default;
    GlyphCache(const GlyphCache &) = delete;
    GlyphCache &operator=(const GlyphCache &) = delete;

    // The image for the key, rendered now if not stored yet; null when FreeType cannot render
    // it. Valid until the next call.
    const GlyphImage *Get(const Key &key, Face &face, const FT_Matrix &matrix);

    // Forgets every image; the faces stay open.
    void Clear();

private:
    static bool Render(Face &face, const Key &key, const FT_Matrix &matrix, GlyphImage &image);

    struct KeyHash {
        std::size_t operator()(const Key &key) const;
    };
    std::unordered_map<Key, GlyphImage, KeyHash> images_;
    std::size_t bytes_ = 0;
};

} // namespace tw
