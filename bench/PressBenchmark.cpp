// The cost of one press's drawing on a 413 × 413 surface: the fill, a new font handle made from
// the record, and TextOut of the default string, at each angle of the angle list, and the same on
// the 826 × 826 surface of a screen of device pixel ratio 2. Beside it the
// same work done by cairo's FreeType backend, and FreeType rendering the glyphs at every press,
// as the yardsticks the drawing is held to. A warm press repeats the same press: its fill
// rewrites only the pixels the last press drew on, as when a user presses again.

#include "Press.h"
#include "TestPlatform.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "win32/WinGdi.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace {

const char *const DefaultStringUtf8 = "\xE6\x97\x8B\xE8\xBD\x89\xE5\xAD\x97\xE4\xB8\xB2";
const char32_t DefaultCodePoints[] = {0x65CB, 0x8F49, 0x5B57, 0x4E32};
constexpr int Side = tw::SurfaceSide;

void AngleArgs(benchmark::internal::Benchmark *b) {
    for (int angle : Angles) b->Arg(angle);
}

// One press as the program makes it: black on white.
void Press(TBitmap &surface, int angle, const AnsiString &text) { Press(surface, angle, clBlack, clWhite, text); }

// Presses at one angle again and again on a surface of the given device pixel ratio; a cold press
// renders the turned glyphs afresh (the faces stay open).
void RunPresses(benchmark::State &state, int ratio, bool cold) {
    const int angle = static_cast<int>(state.range(0));
    TBitmap surface;
    surface.SetSize(ratio * Side, ratio * Side);
    surface.SetPixelRatio(ratio);
    Press(surface, angle, DefaultString);
    for (auto _ : state) {
        if (cold) ClearGlyphCacheForTesting();
        Press(surface, angle, DefaultString);
        benchmark::DoNotOptimize(surface.Bits());
    }
}

void BM_WarmPress(benchmark::State &state) { RunPresses(state, 1, false); }
BENCHMARK(BM_WarmPress)->Name("warm press/angle")->Apply(AngleArgs)->Unit(benchmark::kMicrosecond);

void BM_ColdPress(benchmark::State &state) { RunPresses(state, 1, true); }
BENCHMARK(BM_ColdPress)->Name("cold press/angle")->Apply(AngleArgs)->Unit(benchmark::kMicrosecond);

// The same presses on the picture of a screen of device pixel ratio 2: 826 × 826 pixels, the
// text drawn at twice the size.
void BM_WarmPressAtRatioTwo(benchmark::State &state) { RunPresses(state, 2, false); }
BENCHMARK(BM_WarmPressAtRatioTwo)->Name("warm press at ratio 2/angle")->Apply(AngleArgs)->Unit(benchmark::kMicrosecond);

void BM_ColdPressAtRatioTwo(benchmark::State &state) { RunPresses(state, 2, true); }
BENCHMARK(BM_ColdPressAtRatioTwo)->Name("cold press at ratio 2/angle")->Apply(AngleArgs)->Unit(benchmark::kMicrosecond);

// A press whose background differs from the last one's, so that its fill rewrites every pixel
// (the warm presses above repeat one press, whose fill rewrites only what the last one drew).
void BM_NewBackgroundPress(benchmark::State &state) {
    const int angle = static_cast<int>(state.range(0)), ratio = static_cast<int>(state.range(1));
    TBitmap surface;
    surface.SetSize(ratio * Side, ratio * Side);
    surface.SetPixelRatio(ratio);
    bool white = false;
    for (auto _ : state) {
        white = !white;
        Press(surface, angle, clBlack, white ? clWhite : clCream, DefaultString);
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(BM_NewBackgroundPress)
    ->Name("new background press/angle/ratio")
    ->ArgsProduct({{0, 45}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

void BM_LongString(benchmark::State &state) {
    const int angle = static_cast<int>(state.range(0));
    AnsiString text;
    for (int i = 0; i < 25000; ++i) text += DefaultString; // 100,000 characters
    TBitmap surface;
    surface.SetSize(Side, Side);
    Press(surface, angle, text);
    for (auto _ : state) {
        Press(surface, angle, text);
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(BM_LongString)->Name("long string/angle")->Arg(0)->Arg(45)->Arg(180)->Arg(300)->Unit(benchmark::kMicrosecond);

// The fill alone, in colours whose four bytes are alike (white) and not (the others), against
// memset of the same bytes: the fill should cost what memset costs, whatever the colour. A row
// handed out before each fill makes the bitmap forget which pixels are plain, so that the fill
// rewrites every pixel (a fill in the colour of the last one rewrites only what was drawn since).
void BM_FillOnly(benchmark::State &state, TColor color) {
    TBitmap surface;
    surface.SetSize(Side, Side);
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface.ScanLine(0));
        surface.Canvas->Brush->Color = color;
        surface.Canvas->FillRect(Rect(0, 0, Side, Side));
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK_CAPTURE(BM_FillOnly, clWhite, clWhite)->Name("fill alone/clWhite")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillOnly, clNavy, clNavy)->Name("fill alone/clNavy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillOnly, clBtnFace, clBtnFace)->Name("fill alone/clBtnFace")->Unit(benchmark::kMicrosecond);

void BM_Memset(benchmark::State &state) {
    TBitmap surface;
    surface.SetSize(Side, Side);
    std::uint32_t *bytes = surface.ScanLine(0);
    for (auto _ : state) {
        std::memset(bytes, 0xFF, std::size_t(Side) * Side * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(surface.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memset)->Name("memset of the same bytes")->Unit(benchmark::kMicrosecond);

// The file of the face that the press draws in, found the way fontconfig finds any face.
std::string KaiFontFile(int &index) {
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("AR PL UKai TW"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *file = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &file);
    std::string path = reinterpret_cast<const char *>(file);
    index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

struct FreeTypeFace {
    FreeTypeFace() {
        FT_Init_FreeType(&library);
        int index = 0;
        const std::string file = KaiFontFile(index);
        FT_New_Face(library, file.c_str(), index, &face);
        FT_Set_Char_Size(face, 0, 32 * 64, 72, 72);
    }
    ~FreeTypeFace() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FreeTypeFace &SharedFace() {
    static FreeTypeFace face;
    return face;
}

// The cairo peer: an image surface over a 413 × 413 RGB32 buffer, the face kept across presses,
// and at every press the fill and the string drawn turned about the cell's corner.
void BM_CairoPeer(benchmark::State &state) {
    const int angle = static_cast<int>(state.range(0));
    FT_Face ft = SharedFace().face;
    cairo_font_face_t *fontFace = cairo_ft_font_face_create_for_ft_face(ft, 0);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Side, Side);
    for (auto _ : state) {
        cairo_t *cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_font_face(cr, fontFace);
        cairo_set_font_size(cr, 32);
        cairo_translate(cr, Side / 2, Side / 2);
        cairo_rotate(cr, -angle * std::numbers::pi / 180.0);
        cairo_font_extents_t extents;
        cairo_font_extents(cr, &extents);
        cairo_move_to(cr, 0, extents.ascent);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_show_text(cr, DefaultStringUtf8);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(fontFace);
}
BENCHMARK(BM_CairoPeer)->Name("cairo peer/angle")->Apply(AngleArgs)->Unit(benchmark::kMicrosecond);

// The yardstick of the cold press: the fill, then FreeType turning and rendering the four glyphs
// at every press (face open, glyphs unhinted) and their coverage blended in black.
void BM_FreeTypeEveryPress(benchmark::State &state) {
    const int angle = static_cast<int>(state.range(0));
    FT_Face face = SharedFace().face;
    std::vector<std::uint32_t> pixels(std::size_t(Side) * Side);
    const double a = angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    FT_Matrix matrix{FT_Fixed(std::lround(c * 65536)), FT_Fixed(std::lround(-s * 65536)),
                     FT_Fixed(std::lround(s * 65536)), FT_Fixed(std::lround(c * 65536))};
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu);
        double penX = Side / 2 + 29 * s, penY = Side / 2 + 29 * c;
        for (char32_t ch : DefaultCodePoints) {
            const FT_UInt index = FT_Get_Char_Index(face, ch);
            const long ix = long(std::floor(penX)), iy = long(std::floor(penY));
            FT_Vector delta{FT_Pos((penX - ix) * 64), FT_Pos(-(penY - iy) * 64)};
            FT_Set_Transform(face, &matrix, &delta);
            FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            const FT_Bitmap &bitmap = face->glyph->bitmap;
            const long left = ix + face->glyph->bitmap_left, top = iy - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const long y = top + long(row);
                if (y < 0 || y >= Side) continue;
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const long x = left + long(col);
                    const unsigned cover = bitmap.buffer[row * unsigned(bitmap.pitch) + col];
                    if (x < 0 || x >= Side || cover == 0) continue;
                    std::uint32_t &p = pixels[std::size_t(y) * Side + std::size_t(x)];
                    const unsigned keep = 255 - cover;
                    const unsigned v = ((p & 0xFF) * keep + 127) / 255;
                    p = 0xFF000000u | (v << 16) | (v << 8) | v;
                }
            }
            const double advance = face->glyph->linearHoriAdvance / 65536.0;
            penX += advance * c;
            penY -= advance * s;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    FT_Set_Transform(face, nullptr, nullptr);
}
BENCHMARK(BM_FreeTypeEveryPress)->Name("freetype every press/angle")->Apply(AngleArgs)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The platform as a program without a toolkit sets it up: the system's fonts.
    tw::PlatformContext platform;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
