#include "GlyphCache.h"

#include "FaceCache.h"

#include <cstring>

namespace tw {

namespace {
// The cache starts afresh past this much coverage, which bounds it however many sizes, angles and
// characters are drawn.
constexpr std::size_t MaxBytes = std::size_t(32) << 20;
constexpr std::size_t MaxImages = 16384;

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}
} // namespace

std::size_t GlyphCache::KeyHash::operator()(const Key &key) const {
    std::uint64_t h = Mix(reinterpret_cast<std::uintptr_t>(key.face));
    h = Mix(h ^ (std::uint64_t(key.glyph) << 20) ^ std::uint64_t(key.em));
    h = Mix(h ^ (std::uint64_t(key.angle) << 16) ^ (std::uint64_t(key.subX) << 8) ^ key.subY);
    return h;
}

void GlyphCache::Clear() {
    images_.clear();
    bytes_ = 0;
}

const GlyphImage *GlyphCache::Get(const Key &key, Face &face, const FT_Matrix &matrix) {
    auto it = images_.find(key);
    if (it != images_.end()) return &it->second;
    GlyphImage image;
    if (!Render(face, key, matrix, image)) return nullptr;
    if (bytes_ + image.Coverage.size() > MaxBytes || images_.size() >= MaxImages) Clear();
    bytes_ += image.Coverage.size();
    return &images_.emplace(key, std::move(image)).first->second;
}

// Renders the outline turned by the matrix and shifted by the sub-pixel offset, unhinted: hinting
// snaps to the pixel grid's axes, which a turned glyph no longer follows, and an upright glyph is
// rendered the same way so that 0 and 360 degrees cannot differ.
bool GlyphCache::Render(Face &face, const Key &key, const FT_Matrix &matrix, GlyphImage &image) {
    if (!face.ActivateSize(key.em)) return false;
    FT_Face ft = face.Handle();
    // FreeType's y axis points up: an offset downward on the screen is a negative delta.
    FT_Vector delta{key.subX * (64 / SubpixelSteps), -key.subY * (64 / SubpixelSteps)};
    FT_Matrix m = matrix;
    FT_Set_Transform(ft, &m, &delta);
    const FT_Error loaded = FT_Load_Glyph(ft, key.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    FT_Error rendered = loaded;
    if (loaded == 0) rendered = FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL);
    FT_Set_Transform(ft, nullptr, nullptr);
    if (rendered != 0) return false;

    const FT_Bitmap &bitmap = ft->glyph->bitmap;
    if (bitmap.width > 0xFFFF || bitmap.rows > 0xFFFF) return false;
    image.Left = ft->glyph->bitmap_left;
    image.Top = -ft->glyph->bitmap_top;
    image.Width = static_cast<int>(bitmap.width);
    image.Rows = static_cast<int>(bitmap.rows);
    image.Coverage.assign(std::size_t(image.Width) * std::size_t(image.Rows), 0);
    for (int row = 0; row < image.Rows; ++row) {
        const unsigned char *src = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        std::uint8_t *dst = image.Coverage.data() + std::size_t(row) * std::size_t(image.Width);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
            std::memcpy(dst, src, std::size_t(image.Width));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < image.Width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1) {
            for (int x = 0; x < image.Width; ++x) dst[x] = static_cast<std::uint8_t>(src[x] * 255 / (bitmap.num_grays - 1));
        }
    }
    image.Spans.resize(std::size_t(image.Rows));
    for (int row = 0; row < image.Rows; ++row) {
        const std::uint8_t *line = image.Coverage.data() + std::size_t(row) * std::size_t(image.Width);
        int first = 0, last = image.Width;
        while (first < last && line[first] == 0) ++first;
        while (last > first && line[last - 1] == 0) --last;
        image.Spans[std::size_t(row)] = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)};
    }
    return true;
}

} // namespace tw
