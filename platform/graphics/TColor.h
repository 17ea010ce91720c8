#pragma once

#include "../win32/WinTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A colour value: 0x00BBGGRR for an explicit colour, or 0x80000000 plus a system colour index for a
// reference to a system colour, which is resolved when it is drawn.
enum TColor : std::int32_t {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clWhite = 0xFFFFFF,
    clMoneyGreen = 0xC0DCC0,
    clSkyBlue = 0xF0CAA6,
    clCream = 0xF0FBFF,
    clMedGray = 0xA4A0A0,

    clScrollBar = static_cast<std::int32_t>(0x80000000u | 0),
    clBackground = static_cast<std::int32_t>(0x80000000u | 1),
    clActiveCaption = static_cast<std::int32_t>(0x80000000u | 2),
    clInactiveCaption = static_cast<std::int32_t>(0x80000000u | 3),
    clMenu = static_cast<std::int32_t>(0x80000000u | 4),
    clWindow = static_cast<std::int32_t>(0x80000000u | 5),
    clWindowFrame = static_cast<std::int32_t>(0x80000000u | 6),
    clMenuText = static_cast<std::int32_t>(0x80000000u | 7),
    clWindowText = static_cast<std::int32_t>(0x80000000u | 8),
    clCaptionText = static_cast<std::int32_t>(0x80000000u | 9),
    clActiveBorder = static_cast<std::int32_t>(0x80000000u | 10),
    clInactiveBorder = static_cast<std::int32_t>(0x80000000u | 11),
    clAppWorkSpace = static_cast<std::int32_t>(0x80000000u | 12),
    clHighlight = static_cast<std::int32_t>(0x80000000u | 13),
    clHighlightText = static_cast<std::int32_t>(0x80000000u | 14),
    clBtnFace = static_cast<std::int32_t>(0x80000000u | 15),
    clBtnShadow = static_cast<std::int32_t>(0x80000000u | 16),
    clGrayText = static_cast<std::int32_t>(0x80000000u | 17),
    clBtnText = static_cast<std::int32_t>(0x80000000u | 18),
    clInactiveCaptionText = static_cast<std::int32_t>(0x80000000u | 19),
    clBtnHighlight = static_cast<std::int32_t>(0x80000000u | 20),
    cl3DDkShadow = static_cast<std::int32_t>(0x80000000u | 21),
    cl3DLight = static_cast<std::int32_t>(0x80000000u | 22),
    clInfoText = static_cast<std::int32_t>(0x80000000u | 23),
    clInfoBk = static_cast<std::int32_t>(0x80000000u | 24),
    clHotLight = static_cast<std::int32_t>(0x80000000u | 26),
    clGradientActiveCaption = static_cast<std::int32_t>(0x80000000u | 27),
    clGradientInactiveCaption = static_cast<std::int32_t>(0x80000000u | 28),
    clMenuHighlight = static_cast<std::int32_t>(0x80000000u | 29),
    clMenuBar = static_cast<std::int32_t>(0x80000000u | 30),

    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,
};

// The named colours, in the order colour lists show them: 16 standard, 4 extended, 30 system
// colours, then clNone and clDefault, which never reach the drawing.
struct TColorName {
    TColor Value;
    std::string_view Name;
};
extern const std::array<TColorName, 52> ColorNames;
// How many leading entries of ColorNames a colour list shows (all but clNone and clDefault).
constexpr int ListedColorCount = 50;

// The listed colours in words, entry for entry as ColorNames lists them, for assistive tools to
// speak where the identifiers mean little: "black", "money green", "button face".
extern const std::array<std::string_view, ListedColorCount> ColorWords;
// A colour in words, in the user's language (UTF-8): a listed colour's words, another system
// colour by its index, any other colour by its red, green and blue components. ColorWords holds
// the English words, each marked for translation.
std::string ColorToWords(TColor color);

// The identifier of a named colour ("clWhite"), or nothing.
std::optional<std::string_view> ColorToIdent(TColor color);
// The colour an identifier names, or nothing.
std::optional<TColor> IdentToColor(std::string_view ident);

// The 0x00BBGGRR value drawn for a colour: a system colour is looked up now.
COLORREF ColorToRGB(TColor color);
