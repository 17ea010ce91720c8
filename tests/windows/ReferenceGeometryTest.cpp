// A press drawn by GDI against the reviewed reference images of the same presses (drawn on Linux
// by the FreeType core): the same glyphs in the same places. GDI smooths and places glyph edges
// its own way, so pictures are compared by their ink, a pixel counting as ink once it lies more
// than half way from the background toward the text colour: where the ink lies in the turned
// frame of the cell, how much of it there is, and how much of it the two pictures share.
#include "PixelProbe.h"
#include "PngReader.h"
#include "Press.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace {

struct Reference {
    const char *Name; // tests/reference/<name>.png
    AnsiString Text;  // code page 950
    int Angle;
    TColor Color, Background;
};

const Reference kReferences[] = {
    {"default-string-0-black-on-white", "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA", 0, clBlack, clWhite},
    {"default-string-45-yellow-on-navy", "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA", 45, clYellow, clNavy},
    {"pasted-chinese-0-black-on-white", "\xA4\xA4\xA4\xE5\xBF\xE9\xA4\x4A", 0, clBlack, clWhite},
};

void PrintTo(const Reference &r, std::ostream *os) { *os << r.Name; }

// Whether a pixel lies more than half way from the background toward the text colour.
bool IsInk(COLORREF c, COLORREF text, COLORREF background) {
    double along = 0, whole = 0;
    for (int shift : {0, 8, 16}) {
        const double d = double(int(text >> shift & 0xFF) - int(background >> shift & 0xFF));
        along += d * double(int(c >> shift & 0xFF) - int(background >> shift & 0xFF));
        whole += d * d;
    }
    return whole > 0 && along / whole > 0.5;
}

struct Ink {
    std::vector<bool> At;
    int Count = 0;
    double SMin = 1e9, SMax = -1e9, TMin = 1e9, TMax = -1e9; // in the turned frame of the cell
};

Ink InkOf(const Picture &p, const Reference &r) {
    const COLORREF text = ColorToRGB(r.Color), background = ColorToRGB(r.Background);
    const double a = r.Angle * std::numbers::pi / 180;
    Ink ink;
    ink.At.resize(p.Pixels.size());
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            if (!IsInk(p.At(x, y), text, background)) continue;
            ink.At[std::size_t(y) * std::size_t(p.Width) + std::size_t(x)] = true;
            ++ink.Count;
            const double dx = x + 0.5 - 206, dy = y + 0.5 - 206;
            const double s = dx * std::cos(a) - dy * std::sin(a), t = dx * std::sin(a) + dy * std::cos(a);
            ink.SMin = std::min(ink.SMin, s), ink.SMax = std::max(ink.SMax, s);
            ink.TMin = std::min(ink.TMin, t), ink.TMax = std::max(ink.TMax, t);
        }
    return ink;
}

// The share of a's ink that b has within a pixel of the same place.
double SharedShare(const Ink &a, const Ink &b, int width, int height) {
    int shared = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!a.At[std::size_t(y) * std::size_t(width) + std::size_t(x)]) continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    found = nx >= 0 && ny >= 0 && nx < width && ny < height &&
                           b.At[std::size_t(ny) * std::size_t(width) + std::size_t(nx)];
                }
            shared += found;
        }
    return a.Count == 0 ? 0 : double(shared) / a.Count;
}

class ReferenceGeometry : public ::testing::TestWithParam<Reference> {};

TEST_P(ReferenceGeometry, GdiDrawsTheReferencesGlyphsInTheirPlaces) {
    const Reference &r = GetParam();
    std::ifstream file(std::filesystem::path(TILTWRITER_REFERENCES) / (std::string(r.Name) + ".png"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const Picture reference = Decode(bytes);
    CoUninitialize();
    ASSERT_EQ(reference.Width, 413) << "cannot read the reference " << r.Name;

    const auto drawn = ExpectedPress(r.Text, r.Angle, r.Color, r.Background);
    const Picture picture = PictureOf(*drawn);
    const Ink mine = InkOf(picture, r), theirs = InkOf(reference, r);
    ASSERT_GT(theirs.Count, 0);
    // The ink spans the same part of the turned cell, to a pixel and a half ...
    EXPECT_NEAR(mine.SMin, theirs.SMin, 1.5);
    EXPECT_NEAR(mine.SMax, theirs.SMax, 1.5);
    EXPECT_NEAR(mine.TMin, theirs.TMin, 1.5);
    EXPECT_NEAR(mine.TMax, theirs.TMax, 1.5);
    // ... there is about as much of it (GDI's strokes come out up to a third lighter or heavier
    // than the reference's, which are blended in linear light) ...
    EXPECT_NEAR(double(mine.Count) / theirs.Count, 1.0, 0.4) << mine.Count << " ink pixels, the reference " << theirs.Count;
    // ... and nearly all of each picture's ink has ink of the other within a pixel: a glyph
    // missing, moved or another takes away a quarter or more.
    EXPECT_GT(SharedShare(mine, theirs, 413, 413), 0.9);
    EXPECT_GT(SharedShare(theirs, mine, 413, 413), 0.9);
}

INSTANTIATE_TEST_SUITE_P(References, ReferenceGeometry, ::testing::ValuesIn(kReferences),
                         [](const auto &info) {
                             std::string name = info.param.Name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
