/*
 * Reads and replaces the system colours of a Win32 context, including indexes that have no colour.
 * Constructing a context puts it in force for the free functions, and destroying it brings the
 * previous one back, which is how a nested scope undoes its changes.
 */
#include "win32/WinUser.h"

#include "win32/Win32Context.h"

#include <gtest/gtest.h>

namespace {

// Each test changes the colours of a Win32 context of its own.
class SystemColors : public ::testing::Test {
protected:
    tw::Win32Context win32_;
};

// Values are laid out as 0x00BBGGRR, so 0x6A240A is red 0x0A, green 0x24, blue 0x6A. Unused or
// out-of-range indexes such as 25, -1 and 1000 give 0, the same value as black.
TEST_F(SystemColors, TheBuiltInSchemeGivesEveryIndexItsValue) {
    struct {
        int index;
        DWORD value;
    } const cases[] = {
        {COLOR_SCROLLBAR, 0xC8D0D4},   {COLOR_BACKGROUND, 0xA56E3A},  {COLOR_ACTIVECAPTION, 0x6A240A},
        {COLOR_WINDOW, 0xFFFFFF},      {COLOR_WINDOWTEXT, 0x000000},  {COLOR_BTNFACE, 0xC8D0D4},
        {COLOR_BTNSHADOW, 0x808080},   {COLOR_HIGHLIGHT, 0x6A240A},   {COLOR_INFOBK, 0xE1FFFF},
        {COLOR_3DDKSHADOW, 0x404040},  {COLOR_HOTLIGHT, 0x800000},    {COLOR_GRADIENTACTIVECAPTION, 0xF0CAA6},
        {COLOR_MENUBAR, 0xC8D0D4},     {25, 0},                       {-1, 0},
        {31, 0},                       {1000, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(GetSysColor(c.index), c.value) << "index " << c.index;
}

TEST_F(SystemColors, SetSysColorsReplacesOnlyTheGivenEntriesUntilReset) {
    {
        tw::Win32Context changed;
        // Index 99 names no colour: the call still succeeds and the valid entries beside it take
        // effect.
        const int indexes[] = {COLOR_BTNFACE, COLOR_WINDOWTEXT, 99};
        const COLORREF values[] = {0x123456, 0x0000FF, 0xABCDEF};
        EXPECT_TRUE(SetSysColors(3, indexes, values));
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x123456u);
        EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0x0000FFu);
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    }
    // A platform set up afresh starts from the built-in scheme.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC8D0D4u);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0u);
}

} // namespace
