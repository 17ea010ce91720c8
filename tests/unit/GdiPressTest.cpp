// A press drawn by GDI on Windows (under Wine in the tests' own prefix, where the Debian Kai face
// stands for 標楷體): the canvas font a real GDI font, the picture what the press must show.
#include "Press.h"
#include "PixelProbe.h"
#include "TestPlatform.h"

#include "graphics/TCanvas.h"
#include "runtime/Exception.h"
#include "win32/CodePage.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <ostream>
#include <string>

namespace {

using tw::test::TestPlatform;
using tw::test::WithPixelsPerInch;

struct PressRow {
    const char *name;
    int angle;
    TColor text, background;
};

// A row reads as its name in failure messages, not as its bytes.
void PrintTo(const PressRow &row, std::ostream *out) { *out << row.name; }

class GdiPress : public ::testing::TestWithParam<PressRow> {};

TEST_P(GdiPress, ShowsTheTurnedStringInTheKaiFace) {
    const PressRow &row = GetParam();
    Surface surface;
    Press(surface.bitmap, row.angle, row.text, row.background);
    EXPECT_TRUE(ShowsPress(PictureOf(surface.bitmap), {row.angle, row.text, row.background}));
}

INSTANTIATE_TEST_SUITE_P(Angles, GdiPress,
                         ::testing::Values(PressRow{"0_clBlack_on_clWhite", 0, clBlack, clWhite},
                                           PressRow{"30_clRed_on_clWhite", 30, clRed, clWhite},
                                           PressRow{"45_clYellow_on_clNavy", 45, clYellow, clNavy},
                                           PressRow{"90_clWhite_on_clBlack", 90, clWhite, clBlack},
                                           PressRow{"135_clBlue_on_clCream", 135, clBlue, clCream},
                                           PressRow{"180_clGreen_on_clSilver", 180, clGreen, clSilver},
                                           PressRow{"270_clBtnText_on_clBtnFace", 270, clBtnText, clBtnFace},
                                           PressRow{"330_clMaroon_on_clMoneyGreen", 330, clMaroon, clMoneyGreen},
                                           PressRow{"360_clBlack_on_clWhite", 360, clBlack, clWhite},
                                           PressRow{"45_clWhite_on_clWhite", 45, clWhite, clWhite}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GdiPressFont, IsARealGdiFontWhoseRecordGetObjectAReadsBack) {
    Surface surface;
    Press(surface.bitmap, 45, clBlack, clWhite);
    HFONT handle = surface.bitmap.Canvas->Font->Handle;
    EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_FONT));
    LOGFONTA record{};
    ASSERT_EQ(GetObjectA(handle, sizeof record, &record), int(sizeof record));
    ExpectPressRecord(record, -32, 45);
}

TEST(GdiPressFont, IsMatchedToTheKaiFaceByTheSystemsFontMapperOnAWindowsOfAnyLanguage) {
    // The tests' Wine runs as an English Windows, whose ANSI code page cannot read the Big5 name.
    ASSERT_NE(GetACP(), 950u);
    Surface surface;
    Press(surface.bitmap, 0, clBlack, clWhite);
    // The Kai face: a cell 35/32 of its em, and full-width characters one em apart, at 96 pixels
    // per inch a 32-pixel em.
    EXPECT_EQ(surface.bitmap.Canvas->TextHeight(DefaultString), 35);
    EXPECT_EQ(surface.bitmap.Canvas->TextWidth(DefaultString), 4 * 32);
}

TEST(GdiPressAtDensity, At120PixelsPerInchTheFontIs40PixelsAndTheTextLarger) {
    TestPlatform dense(WithPixelsPerInch(120));
    Surface surface;
    Press(surface.bitmap, 60, clNavy, clWhite);
    LOGFONTA record{};
    GetObjectA(surface.bitmap.Canvas->Font->Handle, sizeof record, &record);
    ExpectPressRecord(record, -40, 60);
    PressLook look{60, clNavy, clWhite};
    look.PixelsPerInch = 120;
    EXPECT_TRUE(ShowsPress(PictureOf(surface.bitmap), look));
}

TEST(GdiCodePage, Big5TextBecomesUnicodeThroughCodePage950WhateverTheSystemsAnsiCodePage) {
    // The tests' Wine runs as an English Windows: its own ANSI code page is not 950.
    EXPECT_NE(GetACP(), 950u);
    EXPECT_EQ(AnsiToWide(DefaultString), u"旋轉字串");
    EXPECT_EQ(WideToAnsi(u"中文輸入"), "\xA4\xA4\xA4\xE5\xBF\xE9\xA4\x4A");
    // A character code page 950 cannot hold becomes '?'.
    EXPECT_EQ(WideToAnsi(u"\u00E9A"), "?A");
}

TEST(GdiPressText, ChineseTextTypedInTheFieldIsDrawnInTheKaiFace) {
    Surface surface;
    Press(surface.bitmap, 0, clBlack, clWhite, "\xA4\xA4\xA4\xE5\xBF\xE9\xA4\x4A"); // 中文輸入
    EXPECT_TRUE(ShowsPress(PictureOf(surface.bitmap), {0, clBlack, clWhite}));
}

TEST(GdiPressText, AnEmptyStringLeavesTheFilledBackgroundAlone) {
    Surface surface;
    Press(surface.bitmap, 45, clBlack, clTeal, "");
    EXPECT_TRUE(InkedPixels(surface.bitmap, ColorToRGB(clTeal), 45, 206, 206).empty());
}

TEST(GdiPressText, ANewPressReplacesTheWholePicture) {
    Surface surface;
    Press(surface.bitmap, 90, clRed, clYellow);
    Press(surface.bitmap, 270, clWhite, clPurple);
    EXPECT_TRUE(ShowsPress(PictureOf(surface.bitmap), {270, clWhite, clPurple}));
}

} // namespace
