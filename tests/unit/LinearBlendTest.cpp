#include "Press.h"

#include "graphics/LinearBlend.h"
#include "graphics/TColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The sRGB transfer, straight from its formula.
double ToLinear(int value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double FromLinear(double linear) {
    const double v = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return v * 255;
}

int Channel(std::uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFFu); }

std::uint32_t PixelOf(COLORREF color) {
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// Relative luminance, from linear light.
double Luminance(std::uint32_t pixel) {
    return 0.2126 * ToLinear(Channel(pixel, 16)) + 0.7152 * ToLinear(Channel(pixel, 8)) + 0.0722 * ToLinear(Channel(pixel, 0));
}

struct ColourPair {
    const char *name;
    TColor text, ground;
};
const ColourPair Pairs[] = {
    {"black on white", clBlack, clWhite},
    {"white on black", clWhite, clBlack},
    {"red on lime", clRed, clLime},
    {"navy on yellow", clNavy, clYellow},
    {"window text on button face (system colours)", clWindowText, clBtnFace},
    {"cream on teal", clCream, clTeal},
};

// Every coverage of each pair, over a row of the ground alone (the common case) and over a row
// where every other pixel is some other colour (each pixel blended on its own).
TEST(LinearBlend, MixesTheColoursInLinearLightAtEveryCoverage) {
    const std::uint32_t other = 0xFF3A7FC2u;
    for (const ColourPair &pair : Pairs) {
        const std::uint32_t text = PixelOf(ColorToRGB(pair.text)), ground = PixelOf(ColorToRGB(pair.ground));
        for (const bool mixedRow : {false, true}) {
            SCOPED_TRACE(std::string(pair.name) + (mixedRow ? ", ground between other pixels" : ", ground alone"));
            std::vector<std::uint8_t> coverage;
            std::vector<std::uint32_t> row;
            for (int a = 0; a < 256; ++a) {
                if (mixedRow) {
                    coverage.push_back(std::uint8_t(255 - a));
                    row.push_back(other);
                }
                coverage.push_back(std::uint8_t(a));
                row.push_back(ground);
            }
            tw::BlendRamps ramps;
            tw::CoverageBlender blender(text, ramps);
            blender.Row(row.data(), coverage.data(), long(row.size()));
            for (std::size_t i = mixedRow ? 1 : 0; i < row.size(); i += mixedRow ? 2 : 1) {
                const int a = coverage[i];
                if (a == 255) {
                    ASSERT_EQ(row[i], text) << "full coverage is the text colour";
                } else if (a == 0) {
                    ASSERT_EQ(row[i], ground) << "no coverage leaves the ground";
                } else {
                    for (int shift : {16, 8, 0}) {
                        const double c = a / 255.0;
                        const double want = FromLinear(c * ToLinear(Channel(text, shift)) + (1 - c) * ToLinear(Channel(ground, shift)));
                        ASSERT_LE(std::abs(Channel(row[i], shift) - want), 1.0)
                            << "coverage " << a << ", channel at bit " << shift << ": " << Channel(row[i], shift) << " for " << want;
                    }
                }
            }
        }
    }
}

TEST(LinearBlend, HalfCoverageOfBlackOnWhiteLeavesHalfTheLight) {
    std::uint32_t pixel = 0xFFFFFFFFu;
    const std::uint8_t half = 128;
    tw::BlendRamps ramps;
    tw::CoverageBlender(0xFF000000u, ramps).Row(&pixel, &half, 1);
    // 127/255 of white's light is sRGB 187; a blend of the sRGB values would give 127.
    EXPECT_EQ(pixel, 0xFFBBBBBBu);
}

// After a press in a colour pair, every pixel lies between the two colours: in each channel, and
// in its luminance, so no seam is darker or lighter than both colours (an sRGB-value blend of red
// and lime makes a seam darker than red).
TEST(LinearBlend, ThePressedSeamLiesBetweenTheTwoColours) {
    for (const ColourPair &pair : Pairs) {
        for (int angle : {0, 45, 150, 300}) {
            SCOPED_TRACE(std::string(pair.name) + " at " + std::to_string(angle));
            Surface surface;
            Press(surface.bitmap, angle, pair.text, pair.ground);
            const std::uint32_t text = PixelOf(ColorToRGB(pair.text)), ground = PixelOf(ColorToRGB(pair.ground));
            const double darkest = std::min(Luminance(text), Luminance(ground)) - 0.002;
            const double lightest = std::max(Luminance(text), Luminance(ground)) + 0.002;
            int seam = 0;
            for (int y = 0; y < 413; ++y)
                for (int x = 0; x < 413; ++x) {
                    const std::uint32_t p = surface.bitmap.ScanLine(y)[x];
                    for (int shift : {16, 8, 0}) {
                        const int lo = std::min(Channel(text, shift), Channel(ground, shift));
                        const int hi = std::max(Channel(text, shift), Channel(ground, shift));
                        ASSERT_TRUE(Channel(p, shift) >= lo && Channel(p, shift) <= hi) << x << "," << y;
                    }
                    const double y709 = Luminance(p);
                    ASSERT_TRUE(y709 >= darkest && y709 <= lightest) << x << "," << y << ": luminance " << y709;
                    seam += (p & 0xFFFFFFu) != (text & 0xFFFFFFu) && (p & 0xFFFFFFu) != (ground & 0xFFFFFFu);
                }
            EXPECT_GT(seam, 200) << "the edges are blended";
        }
    }
}

} // namespace
