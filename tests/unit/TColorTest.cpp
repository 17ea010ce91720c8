/*
 * Compares the colour table with an independent list, then looks colours up by identifier and by
 * value and resolves them to RGB. Explicit colours carry their own red, green and blue, while
 * system colours carry an index that is resolved through the current Win32 scheme when asked. The
 * table's order matters as well as its content, because entries are compared by position.
 */
#include "graphics/TColor.h"
#include "win32/WinUser.h"

#include "TestPlatform.h"

#include <gtest/gtest.h>

namespace {

// The colour list as users see it: identifier, then red, green, blue or a system colour index.
struct Listed {
    const char *name;
    int r, g, b; // r < 0: system colour -r - 1 ... written as sys()
};
// The -1 in r is just the mark of a system colour; its index travels in g, where the table test
// picks it up.
constexpr Listed Sys(const char *name, int index) { return {name, -1, index, 0}; }

// Twenty explicit colours come first, then thirty system colours. The order has to match
// ColorNames entry for entry.
const Listed ColourList[] = {
    {"clBlack", 0, 0, 0},         {"clMaroon", 128, 0, 0},      {"clGreen", 0, 128, 0},       {"clOlive", 128, 128, 0},
    {"clNavy", 0, 0, 128},        {"clPurple", 128, 0, 128},    {"clTeal", 0, 128, 128},      {"clGray", 128, 128, 128},
    {"clSilver", 192, 192, 192},  {"clRed", 255, 0, 0},         {"clLime", 0, 255, 0},        {"clYellow", 255, 255, 0},
    {"clBlue", 0, 0, 255},        {"clFuchsia", 255, 0, 255},   {"clAqua", 0, 255, 255},      {"clWhite", 255, 255, 255},
    {"clMoneyGreen", 192, 220, 192}, {"clSkyBlue", 166, 202, 240}, {"clCream", 255, 251, 240}, {"clMedGray", 160, 160, 164},
    Sys("clActiveBorder", 10),    Sys("clActiveCaption", 2),    Sys("clAppWorkSpace", 12),    Sys("clBackground", 1),
    Sys("clBtnFace", 15),         Sys("clBtnHighlight", 20),    Sys("clBtnShadow", 16),       Sys("clBtnText", 18),
    Sys("clCaptionText", 9),      Sys("clGradientActiveCaption", 27), Sys("clGradientInactiveCaption", 28),
    Sys("clGrayText", 17),        Sys("clHighlight", 13),       Sys("clHighlightText", 14),   Sys("clHotLight", 26),
    Sys("clInactiveBorder", 11),  Sys("clInactiveCaption", 3),  Sys("clInactiveCaptionText", 19), Sys("clInfoBk", 24),
    Sys("clInfoText", 23),        Sys("clMenu", 4),             Sys("clMenuBar", 30),         Sys("clMenuHighlight", 29),
    Sys("clMenuText", 7),         Sys("clScrollBar", 0),        Sys("cl3DDkShadow", 21),      Sys("cl3DLight", 22),
    Sys("clWindow", 5),           Sys("clWindowFrame", 6),      Sys("clWindowText", 8),
};

TEST(ColorTable, HoldsTheFiftyListedColoursInOrderThenNoneAndDefault) {
    // A list of another length stops the build, so the loop below cannot run past either end.
    static_assert(std::size(ColourList) == ListedColorCount);
    for (int i = 0; i < ListedColorCount; ++i) {
        const Listed &want = ColourList[i];
        const TColorName &got = ColorNames[std::size_t(i)];
        EXPECT_EQ(got.Name, want.name) << "entry " << i;
        // System colours have the top bit set, so values are compared unsigned.
        const auto value = static_cast<std::uint32_t>(got.Value);
        // clBtnFace, index 15, must be 0x8000000F. clSkyBlue is 166 | 202 << 8 | 240 << 16, or
        // 0xF0CAA6, with red in the lowest byte.
        if (want.r < 0)
            EXPECT_EQ(value, 0x80000000u | std::uint32_t(want.g)) << want.name;
        else
            EXPECT_EQ(value, std::uint32_t(want.r | want.g << 8 | want.b << 16)) << want.name;
    }
    EXPECT_EQ(ColorNames[50].Name, "clNone");
    EXPECT_EQ(ColorNames[50].Value, clNone);
    EXPECT_EQ(ColorNames[51].Name, "clDefault");
    EXPECT_EQ(ColorNames[51].Value, clDefault);
}

TEST(ColorTable, IdentifiersAndColoursMapBothWays) {
    // The round trip includes clNone and clDefault, and holds only while no two entries share a
    // value or a name.
    for (const TColorName &entry : ColorNames) {
        EXPECT_EQ(ColorToIdent(entry.Value), entry.Name);
        EXPECT_EQ(IdentToColor(entry.Name), entry.Value);
    }
    // Identifiers match whatever their case. A failed lookup gives a result that tests false, so
    // it cannot be mistaken for a colour.
    EXPECT_EQ(IdentToColor("CLWHITE"), clWhite);
    EXPECT_FALSE(IdentToColor("clNoSuchColour"));
    EXPECT_FALSE(ColorToIdent(static_cast<TColor>(0x123456)));
}

TEST(ColorToRGB, ExplicitColoursAsTheyAreAndSystemColoursAtTheMomentAsked) {
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(clSkyBlue), 0xF0CAA6u);
    // Both sides ask the scheme in force at this moment, so no fixed value is needed here.
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    {
        // The colour is changed in a context of its own, and the last check shows the built-in
        // value back once that context has ended.
        tw::test::TestPlatform changed;
        const int index = COLOR_BTNFACE;
        const COLORREF value = 0x00336699;
        SetSysColors(1, &index, &value);
        EXPECT_EQ(ColorToRGB(clBtnFace), 0x336699u);
    }
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4u);
}

} // namespace
