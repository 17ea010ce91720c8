// The density rule and the placement of a form, as plain functions: no toolkit, no widget.
#include "controls/FormScaling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

// GoogleTest finds a printer by argument-dependent lookup, so it must stand in its type's own
// namespace: global for TPoint, tw for DensityScale.
void PrintTo(const TPoint &p, std::ostream *out) { *out << "(" << p.X << ", " << p.Y << ")"; }

namespace tw {
void PrintTo(const DensityScale &s, std::ostream *out) { *out << "font " << s.FontHeight << ", scale " << s.Numerator << "/" << s.Denominator; }
} // namespace tw

namespace {

using tw::DensityInput;
using tw::DensityScale;

// A toolkit's measure of "0": its cell is 13 pixels in the stored 11-pixel font and grows in
// proportion, rounded up, as real faces do near enough.
int CellOfZero(int fontHeight) { return (std::abs(fontHeight) * 13 + 10) / 11; }

// Only the screen's density and its available area vary between cases; the layout stays 633 by 433
// client pixels at 96 pixels per inch. The stored font height is negative, as in a LOGFONT that
// gives character height, so CellOfZero takes the absolute value.
DensityInput Form(int screenDpi, TRect available = {0, 0, 1600, 1200}) {
    DensityInput input;
    input.StoredFontHeight = -11;
    input.LayoutPixelsPerInch = 96;
    input.ScreenPixelsPerInch = screenDpi;
    input.ClientWidth = 633;
    input.ClientHeight = 433;
    input.Available = available;
    return input;
}

struct DensityCase {
    const char *Name;
    DensityInput Input;
    DensityScale Expected;
};

void PrintTo(const DensityCase &c, std::ostream *out) {
    *out << c.Name << ": font " << c.Expected.FontHeight << ", scale " << c.Expected.Numerator << "/" << c.Expected.Denominator;
}

// At 144 pixels per inch the 11-pixel font becomes 16.5, rounded to 17, and its cell goes from 13
// to (17 * 13 + 10) / 11 = 21, so the layout grows by 21/13 and not by 3/2. In the capped case a
// 22-pixel font has a cell of 26 and needs 633 * 26 / 13 = 1266 pixels, while 23 pixels would give
// a cell of 28 and need 1363.
const DensityCase DensityCases[] = {
    {"at_the_layouts_density_nothing_changes", Form(96), {-11, 1, 1}},
    {"a_denser_screen_grows_font_and_layout_by_the_cells", Form(144), {-17, 21, 13}},
    {"a_sparser_screen_keeps_the_stored_size", Form(72), {-11, 1, 1}},
    {"no_screen_density_keeps_the_stored_size", Form(0), {-11, 1, 1}},
    // 1272 of 1280 pixels leave room for 26 pixels of "0" across 633 client pixels.
    {"a_screen_too_small_for_the_density_caps_the_growth", Form(1000, {0, 0, 1280, 1024}), {-22, 26, 13}},
    {"a_screen_smaller_than_the_layout_keeps_the_stored_size", Form(144, {0, 0, 640, 480}), {-11, 1, 1}},
    {"however_large_the_screen_the_layout_grows_at_most_eightfold", Form(4000, {0, 0, 100000, 100000}), {-88, 104, 13}},
};

class DensityTest : public ::testing::TestWithParam<DensityCase> {};

TEST_P(DensityTest, ScalesTheFontAndTheLayoutByTheRule) {
    const DensityCase &c = GetParam();
    EXPECT_EQ(tw::ScaleForDensity(c.Input, CellOfZero), c.Expected);
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, DensityTest, ::testing::ValuesIn(DensityCases),
                         [](const ::testing::TestParamInfo<DensityCase> &info) { return std::string(info.param.Name); });

TEST(DensityTest, AFontTheToolkitCannotMeasureIsScaledButTheLayoutIsNot) {
    // A measured cell of 0 gives no ratio to scale by, so the fraction stays 1/1 while the font
    // still follows the density to 17 pixels.
    EXPECT_EQ(tw::ScaleForDensity(Form(144), [](int) { return 0; }), (DensityScale{-17, 1, 1}));
}

struct PlaceCase {
    const char *Name;
    TRect Available;
    TPoint Stored;
    TPoint Expected;
};

void PrintTo(const PlaceCase &c, std::ostream *out) { *out << c.Name << ": (" << c.Expected.X << ", " << c.Expected.Y << ")"; }

// A window of 641 × 465 outer pixels.
const PlaceCase PlaceCases[] = {
    {"where_it_fits_it_stays", {0, 0, 1600, 1200}, {192, 107}, {192, 107}},
    {"off_the_right_and_bottom_it_moves_in", {0, 0, 800, 520}, {192, 107}, {159, 55}},
    {"on_a_screen_narrower_than_the_window_its_corner_stays_on_the_screen", {0, 0, 640, 480}, {192, 107}, {0, 15}},
    {"a_second_screen_s_edges_count", {1600, 30, 2400, 630}, {1500, 10}, {1600, 30}},
    {"without_a_screen_it_stays", {}, {192, 107}, {192, 107}},
};

class PlacementTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacementTest, KeepsTheWindowOnTheScreen) {
    const PlaceCase &c = GetParam();
    // The far edges pull the window in, 800 - 641 = 159 and 520 - 465 = 55, but the near edges
    // win: on a screen 640 wide, 640 - 641 = -1 becomes 0. An all-zero area means no screen, and
    // the stored corner stands.
    EXPECT_EQ(tw::PlaceOnScreen(c.Available, c.Stored.X, c.Stored.Y, 641, 465), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest, ::testing::ValuesIn(PlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.Name); });

} // namespace
