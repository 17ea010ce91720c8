// How much ink a press puts down, against a model of the drawing: FreeType's own unhinted
// rendering of the four glyphs, turned, at pen positions worked out here from the face's metrics,
// and blended black on white in floating point, in linear light (the tone to match) and in sRGB
// values (the tone of a naive blend, for scale).

#include "Press.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Side = 413;
const char32_t DefaultCodePoints[] = {0x65CB, 0x8F49, 0x5B57, 0x4E32}; // 旋轉字串

double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double FromLinear(double l) { return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055; }

// The ink of a grey picture: the sum of 255 − grey over its pixels.
double InkOf(const TBitmap &surface) {
    double ink = 0;
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x) ink += 255 - double(surface.GetPixel(x, y) & 0xFFu);
    return ink;
}

class KaiFace {
public:
    KaiFace() {
        FT_Init_FreeType(&library_);
        // A configuration of its own, freed again, so that nothing of fontconfig outlives the test.
        FcConfig *config = FcInitLoadConfigAndFonts();
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("AR PL UKai TW"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern *match = FcFontMatch(config, pattern, &result);
        FcChar8 *file = nullptr;
        int index = 0;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FT_New_Face(library_, reinterpret_cast<const char *>(file), index, &face_);
        }
        if (match != nullptr) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    ~KaiFace() {
        if (face_ != nullptr) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FT_Face Get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

struct ModelInk {
    double linear, srgbValues;
};

// The model's ink for the default string at the angle: a 32-pixel em, the pen starting on the
// baseline one ascent (the face's Windows ascent) below the centre across the turned line.
ModelInk ModelPress(FT_Face face, int angle) {
    FT_Set_Char_Size(face, 0, 32 * 64, 72, 72);
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double ascent = std::round(os2->usWinAscent * 32.0 / face->units_per_EM);
    const double a = angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    FT_Matrix matrix{FT_Fixed(std::lround(c * 65536)), FT_Fixed(std::lround(-s * 65536)), FT_Fixed(std::lround(s * 65536)),
                     FT_Fixed(std::lround(c * 65536))};
    std::vector<double> linear(std::size_t(Side) * Side, 1.0), values(std::size_t(Side) * Side, 1.0);
    double penX = Side / 2 + ascent * s, penY = Side / 2 + ascent * c;
    for (char32_t ch : DefaultCodePoints) {
        const long ix = long(std::floor(penX)), iy = long(std::floor(penY));
        FT_Vector delta{FT_Pos(std::lround((penX - ix) * 64)), FT_Pos(-std::lround((penY - iy) * 64))};
        FT_Set_Transform(face, &matrix, &delta);
        FT_Load_Char(face, ch, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
        const FT_Bitmap &bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const long x = ix + face->glyph->bitmap_left + long(col), y = iy - face->glyph->bitmap_top + long(row);
                if (x < 0 || y < 0 || x >= Side || y >= Side) continue;
                const double cover = bitmap.buffer[row * unsigned(bitmap.pitch) + col] / 255.0;
                linear[std::size_t(y) * Side + std::size_t(x)] *= 1 - cover; // black over what is there
                values[std::size_t(y) * Side + std::size_t(x)] *= 1 - cover;
            }
        FT_Set_Transform(face, nullptr, nullptr);
        FT_Load_Char(face, ch, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        const double advance = face->glyph->linearHoriAdvance / 65536.0;
        penX += advance * c;
        penY -= advance * s;
    }
    ModelInk ink{0, 0};
    for (std::size_t i = 0; i < linear.size(); ++i) {
        ink.linear += 255 - std::round(FromLinear(linear[i]) * 255);
        ink.srgbValues += 255 - std::round(values[i] * 255);
    }
    return ink;
}

TEST(Tone, APressCarriesTheInkOfALinearLightBlendAtEveryAngle) {
    const KaiFace face;
    ASSERT_NE(face.Get(), nullptr) << "the Kai face is installed";
    std::printf("angle   ours ink   model ink   ours/model   sRGB-value blend/model\n");
    for (int angle : Angles) {
        Surface surface;
        Press(surface.bitmap, angle, clBlack, clWhite);
        const double ours = InkOf(surface.bitmap);
        const ModelInk model = ModelPress(face.Get(), angle);
        std::printf("%5d %10.0f %11.0f %12.3f %24.3f\n", angle, ours, model.linear, ours / model.linear,
                    model.srgbValues / model.linear);
        EXPECT_NEAR(ours / model.linear, 1.0, 0.01) << "angle " << angle;
        // The naive blend is markedly heavier; the model is not by accident equal to it.
        EXPECT_GT(model.srgbValues / model.linear, 1.2) << "angle " << angle;
    }
}

} // namespace
