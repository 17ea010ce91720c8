#include "TextRenderer.h"

#include "../runtime/Exception.h"
#include "../runtime/Translation.h"
#include "../win32/CodePage.h"
#include "../win32/CodePointDecoder.h"
#include "FaceCache.h"
#include "FontCache.h"
#include "FontMatcher.h"
#include "GlyphCache.h"
#include "LinearBlend.h"
#include "RealizedFont.h"
#include "TBitmap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

namespace tw {

namespace {

// Characters are decoded this many at a time, so a long text is converted only as far as it is
// drawn.
constexpr std::size_t DecodeChunk = 64;


void BlendImage(TBitmap &bitmap, const GlyphImage &image, long originX, long originY, CoverageBlender &blender) {
    const long width = bitmap.GetWidth(), height = bitmap.GetHeight();
    const long left = originX + image.Left, top = originY + image.Top;
    const long y0 = std::max(0L, top), y1 = std::min(height, top + image.Rows);
    if (left >= width || left + image.Width <= 0 || y0 >= y1) return;
    bitmap.Touched(static_cast<int>(std::max(0L, left)), static_cast<int>(y0), static_cast<int>(std::min(width, left + image.Width)),
                   static_cast<int>(y1));
    for (long y = y0; y < y1; ++y) {
        const std::size_t row = std::size_t(y - top);
        const GlyphImage::Span span = image.Spans[row];
        const long x0 = std::max(0L, left + span.First), x1 = std::min(width, left + span.Last);
        if (x0 >= x1) continue;
        blender.Row(bitmap.DrawingRow(static_cast<int>(y)) + x0,
                    image.Coverage.data() + row * std::size_t(image.Width) + std::size_t(x0 - left), x1 - x0);
    }
}

struct Vec {
    double x, y;
};

// The first pixel index whose centre lies at or past the coordinate, held to 0 .. limit before it
// becomes an int: a cell far outside the surface (text placed near the ends of int) must not
// convert an out-of-range double.
int PixelFrom(double coordinate, int limit) { return static_cast<int>(std::clamp(std::ceil(coordinate - 0.5), 0.0, double(limit))); }

// Fills the pixels whose centres lie inside the convex polygon.
void FillConvex(TBitmap &bitmap, const std::array<Vec, 4> &points, std::uint32_t pixel) {
    const int width = bitmap.GetWidth(), height = bitmap.GetHeight();
    double minY = points[0].y, maxY = points[0].y;
    for (const Vec &p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int yStart = PixelFrom(minY, height);
    const int yEnd = PixelFrom(maxY, height);
    for (int y = yStart; y < yEnd; ++y) {
        const double cy = y + 0.5;
        double lo = 1e300, hi = -1e300;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec &a = points[i];
            const Vec &b = points[(i + 1) % points.size()];
            if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) {
                const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (lo > hi) continue;
        const int xStart = PixelFrom(lo, width);
        const int xEnd = PixelFrom(hi, width);
        if (xStart < xEnd) {
            FillPixels(bitmap.DrawingRow(y) + xStart, std::size_t(xEnd - xStart), pixel);
            bitmap.Touched(xStart, y, xEnd, y + 1);
        }
    }
}

// The advance width of the whole text, decoding all of it.
double AdvanceWidth(RealizedFont &font, std::string_view text) {
    const CodePointDecoder decoder(CP_ACP);
    std::u32string chunk;
    double width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        chunk.clear();
        pos = decoder.Decode(text, pos, chunk, DecodeChunk);
        for (char32_t c : chunk) width += font.GlyphFor(c).advance;
    }
    return width;
}

// What a press that no face can draw says: the face asked for, the files that failed to open,
// and the Debian package that provides a face.
Status NoFace(const TextCaches &caches, const LOGFONTA &record) {
    const bool trueTypeOnly = record.lfOutPrecision == OUT_TT_ONLY_PRECIS;
    const std::string face(record.lfFaceName, strnlen(record.lfFaceName, LF_FACESIZE));
    std::string message;
    if (face.empty())
        message = trueTypeOnly ? AnsiTr("No TrueType font can draw the text: no TrueType font is installed")
                               : AnsiTr("No font can draw the text: no font is installed");
    else
        message = FormatText(trueTypeOnly ? AnsiTr("No TrueType font can draw the text: neither %1 nor any other TrueType font is installed")
                                          : AnsiTr("No font can draw the text: neither %1 nor any other font is installed"),
                             {face});
    const std::vector<std::string> &failed = caches.Faces.FailedFiles();
    if (!failed.empty()) {
        std::string files;
        for (std::size_t i = 0; i < failed.size() && i < 3; ++i) files += (i > 0 ? ", " : "") + failed[i];
        if (failed.size() > 3) files += ", ...";
        // TRANSLATORS: %1 is the sentence above, %2 a list of font files.
        message = FormatText(AnsiTr("%1, or the font files cannot be read (%2)"), {message, files});
    }
    // TRANSLATORS: %1 is the sentence above; the package names stay as they are.
    message = FormatText(FontMatcher::AsksForKai(record)
                             ? AnsiTr("%1. The package fonts-arphic-ukai (or fonts-arphic-bkai00mp) provides the Kai face.")
                             : AnsiTr("%1. The package fonts-dejavu-core provides a TrueType font."),
                         {message});
    return Status::Failed(Fault::NoFace, message);
}

} // namespace

Status TextRenderer::Prepare(const TextCaches &caches, const LOGFONTA &record) {
    // Which face draws each character may have been settled while a file failed: settle it anew.
    if (caches.Matcher.ForgetFailures()) caches.Fonts.Clear();
    if (caches.Fonts.Get(record) == nullptr) return NoFace(caches, record);
    return {};
}

Status TextRenderer::Draw(const TextCaches &caches, TBitmap &bitmap, int x, int y, std::string_view text, const LOGFONTA &record,
                          COLORREF color, std::optional<COLORREF> background) {
    if (text.empty()) return {};
    RealizedFont *font = caches.Fonts.Get(record);
    if (font == nullptr) return NoFace(caches, record);

    const double c = font->Cos(), s = font->Sin();
    const Vec u{c, -s}, v{s, c};
    const double ascent = font->Ascent();
    const Vec start{x + ascent * v.x, y + ascent * v.y};

    if (background) {
        const double w = AdvanceWidth(*font, text);
        const double h = font->CellHeight();
        const Vec p{double(x), double(y)};
        FillConvex(bitmap,
                   {Vec{p.x, p.y}, Vec{p.x + w * u.x, p.y + w * u.y}, Vec{p.x + w * u.x + h * v.x, p.y + w * u.y + h * v.y},
                    Vec{p.x + h * v.x, p.y + h * v.y}},
                   tw::PixelOf(*background));
    }

    const int width = bitmap.GetWidth(), height = bitmap.GetHeight();
    if (width <= 0 || height <= 0) return {};

    // Where along the baseline and how far across it the surface lies, seen from the pen's start:
    // a glyph whose pen is farther than `reach` from the surface in either direction cannot
    // touch it. Glyph ink stays within an em or so of its pen; twice the em and the cell height
    // leave room for any face.
    const double em = font->Em() / 64.0;
    const double reach = 2 * em + font->CellHeight() + 2;
    double sMin = 1e300, sMax = -1e300, tMin = 1e300, tMax = -1e300;
    for (const Vec corner : {Vec{0, 0}, Vec{double(width), 0}, Vec{0, double(height)}, Vec{double(width), double(height)}}) {
        const double dx = corner.x - start.x, dy = corner.y - start.y;
        const double along = dx * u.x + dy * u.y, across = dx * v.x + dy * v.y;
        sMin = std::min(sMin, along);
        sMax = std::max(sMax, along);
        tMin = std::min(tMin, across);
        tMax = std::max(tMax, across);
    }
    if (tMax < -reach || tMin > reach) return {}; // the baseline passes wide of the surface

    CoverageBlender blender(tw::PixelOf(color), caches.Ramps);
    GlyphCache &glyphs = caches.Glyphs;
    const CodePointDecoder decoder(CP_ACP);
    std::u32string chunk;
    chunk.reserve(DecodeChunk + 8);
    double pen = 0; // distance travelled along u
    constexpr double steps = GlyphCache::SubpixelSteps;
    for (std::size_t pos = 0; pos < text.size();) {
        chunk.clear();
        pos = decoder.Decode(text, pos, chunk, DecodeChunk);
        for (char32_t ch : chunk) {
            // Advances are never negative, so once the pen has passed the surface's far side
            // nothing later can reach it.
            if (pen > sMax + reach) return {};
            const RealizedFont::Glyph &glyph = font->GlyphFor(ch);
            if (pen + glyph.advance >= sMin - reach) {
                const double px = start.x + pen * u.x, py = start.y + pen * u.y;
                const long qx = std::lround(px * steps), qy = std::lround(py * steps);
                const long ix = static_cast<long>(std::floor(qx / steps)), iy = static_cast<long>(std::floor(qy / steps));
                const GlyphCache::Key key{glyph.face, glyph.index, font->Em(), font->AngleTenths(),
                                          static_cast<std::uint8_t>(qx - ix * long(steps)),
                                          static_cast<std::uint8_t>(qy - iy * long(steps))};
                if (const GlyphImage *image = glyphs.Get(key, *glyph.face, font->Matrix()))
                    BlendImage(bitmap, *image, ix, iy, blender);
            }
            pen += glyph.advance;
        }
    }
    return {};
}

int TextRenderer::Width(const TextCaches &caches, std::string_view text, const LOGFONTA &record) {
    RealizedFont *font = caches.Fonts.Get(record);
    if (font == nullptr) return 0;
    // Held to int's range before the conversion: a text of many millions of characters.
    return static_cast<int>(std::lround(std::min(AdvanceWidth(*font, text), double(INT_MAX))));
}

int TextRenderer::Height(const TextCaches &caches, const LOGFONTA &record) {
    RealizedFont *font = caches.Fonts.Get(record);
    return font == nullptr ? 0 : font->CellHeight();
}

} // namespace tw
