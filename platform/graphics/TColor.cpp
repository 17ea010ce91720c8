/*
 * Converts colour values between the forms the program uses: an identifier, words to be spoken,
 * and the number that is drawn. Names and words sit in two parallel tables, which the lookups scan
 * from the front by value or by name. Outside the tables the top bit decides how a value is read:
 * set, the low byte is a system colour index; clear, the low three bytes are blue, green and red.
 * An unknown identifier or unnamed colour gives nothing, while the words and the drawn value fall
 * back on that reading of the bits.
 */
#include "TColor.h"

#include "../runtime/SysUtils.h"
#include "../runtime/Translation.h"

#include "../win32/WinUser.h"

#include <cctype>

// The position of an entry matters: ColorWords is read with the same index, so an insertion or
// move here needs the same one there. The order is not that of the enum's numbers; clScrollBar,
// system index 0, comes near the end. clNone and clDefault must stay last, beyond
// ListedColorCount. Too few initialisers would still compile and leave entries of value 0 with an
// empty name.
const std::array<TColorName, 52> ColorNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
}};

// TRANSLATORS: the colours of the colour lists in words, as a screen reader says them; the system
// colours are the parts of the screen Windows paints in them.
const std::array<std::string_view, ListedColorCount> ColorWords = {{
    tw::TrNoop("black"), // clBlack
    tw::TrNoop("maroon"), // clMaroon
    tw::TrNoop("green"), // clGreen
    tw::TrNoop("olive"), // clOlive
    tw::TrNoop("navy"), // clNavy
    tw::TrNoop("purple"), // clPurple
    tw::TrNoop("teal"), // clTeal
    tw::TrNoop("gray"), // clGray
    tw::TrNoop("silver"), // clSilver
    tw::TrNoop("red"), // clRed
    tw::TrNoop("lime"), // clLime
    tw::TrNoop("yellow"), // clYellow
    tw::TrNoop("blue"), // clBlue
    tw::TrNoop("fuchsia"), // clFuchsia
    tw::TrNoop("aqua"), // clAqua
    tw::TrNoop("white"), // clWhite
    tw::TrNoop("money green"), // clMoneyGreen
    tw::TrNoop("sky blue"), // clSkyBlue
    tw::TrNoop("cream"), // clCream
    tw::TrNoop("medium gray"), // clMedGray
    tw::TrNoop("active border"), // clActiveBorder
    tw::TrNoop("active caption"), // clActiveCaption
    tw::TrNoop("application workspace"), // clAppWorkSpace
    tw::TrNoop("desktop background"), // clBackground
    tw::TrNoop("button face"), // clBtnFace
    tw::TrNoop("button highlight"), // clBtnHighlight
    tw::TrNoop("button shadow"), // clBtnShadow
    tw::TrNoop("button text"), // clBtnText
    tw::TrNoop("caption text"), // clCaptionText
    tw::TrNoop("gradient active caption"), // clGradientActiveCaption
    tw::TrNoop("gradient inactive caption"), // clGradientInactiveCaption
    tw::TrNoop("gray text"), // clGrayText
    tw::TrNoop("highlight"), // clHighlight
    tw::TrNoop("highlighted text"), // clHighlightText
    tw::TrNoop("hot tracked item"), // clHotLight
    tw::TrNoop("inactive border"), // clInactiveBorder
    tw::TrNoop("inactive caption"), // clInactiveCaption
    tw::TrNoop("inactive caption text"), // clInactiveCaptionText
    tw::TrNoop("tooltip background"), // clInfoBk
    tw::TrNoop("tooltip text"), // clInfoText
    tw::TrNoop("menu"), // clMenu
    tw::TrNoop("menu bar"), // clMenuBar
    tw::TrNoop("menu highlight"), // clMenuHighlight
    tw::TrNoop("menu text"), // clMenuText
    tw::TrNoop("scroll bar"), // clScrollBar
    tw::TrNoop("3D dark shadow"), // cl3DDkShadow
    tw::TrNoop("3D light"), // cl3DLight
    tw::TrNoop("window"), // clWindow
    tw::TrNoop("window frame"), // clWindowFrame
    tw::TrNoop("window text"), // clWindowText
}};

// Tries the listed words first, then describes the bits. The system colour with index 25 has no
// name in the enum, so 0x80000019 comes out as "system colour 25" before translation.
std::string ColorToWords(TColor color) {
    // Stopping at ListedColorCount keeps the index inside ColorWords, which has no words for the
    // last two names. data() can serve as a C string because each entry views a whole literal,
    // terminator included; a view of part of a string would not do here.
    for (int i = 0; i < ListedColorCount; ++i)
        if (ColorNames[static_cast<std::size_t>(i)].Value == color) return tw::Tr(ColorWords[static_cast<std::size_t>(i)].data());
    // Unsigned, because system colours are negative as TColor and the mask and bit test below are
    // meant for the plain bit pattern.
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u) return tw::FormatText(tw::Tr("system colour %1"), {std::to_string(value & 0xFFu)});
    // Red is the lowest byte: 0x00123456 gives red 86 (0x56), green 52 (0x34), blue 18 (0x12).
    return tw::FormatText(tw::Tr("red %1, green %2, blue %3"),
                          {std::to_string(tw::RedOf(value)), std::to_string(tw::GreenOf(value)), std::to_string(tw::BlueOf(value))});
}

// The view returned points into a string literal, so it stays valid for the whole run and the
// caller frees nothing.
std::optional<std::string_view> ColorToIdent(TColor color) {
    // Goes through all 52 entries, so clNone and clDefault have identifiers although they have no
    // words.
    for (const TColorName &entry : ColorNames)
        if (entry.Value == color) return entry.Name;
    return std::nullopt;
}

// The reverse of ColorToIdent: "CLWHITE" and "clWhite" both give clWhite, which turns back into
// "clWhite".
std::optional<TColor> IdentToColor(std::string_view ident) {
    // Identifiers compare as the language's identifiers do: without regard to case.
    for (const TColorName &entry : ColorNames)
        if (SameText(entry.Name, ident)) return entry.Value;
    return std::nullopt;
}

// System colours are not cached, so a changed system palette shows at the next call.
COLORREF ColorToRGB(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    // clBtnFace, 0x8000000F, asks for index 15; bits between the top one and the low byte are
    // ignored.
    if (value & 0x80000000u) return GetSysColor(static_cast<int>(value & 0xFFu));
    // Drops the high byte, so a value such as clNone would come out as plain white, 0xFFFFFF.
    return value & 0x00FFFFFFu;
}
