#include "TColor.h"

#include "../runtime/SysUtils.h"

#include "../win32/WinUser.h"

#include <cctype>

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

const std::array<std::string_view, ListedColorCount> ColorWords = {{
    "black", // clBlack
    "maroon", // clMaroon
    "green", // clGreen
    "olive", // clOlive
    "navy", // clNavy
    "purple", // clPurple
    "teal", // clTeal
    "gray", // clGray
    "silver", // clSilver
    "red", // clRed
    "lime", // clLime
    "yellow", // clYellow
    "blue", // clBlue
    "fuchsia", // clFuchsia
    "aqua", // clAqua
    "white", // clWhite
    "money green", // clMoneyGreen
    "sky blue", // clSkyBlue
    "cream", // clCream
    "medium gray", // clMedGray
    "active border", // clActiveBorder
    "active caption", // clActiveCaption
    "application workspace", // clAppWorkSpace
    "desktop background", // clBackground
    "button face", // clBtnFace
    "button highlight", // clBtnHighlight
    "button shadow", // clBtnShadow
    "button text", // clBtnText
    "caption text", // clCaptionText
    "gradient active caption", // clGradientActiveCaption
    "gradient inactive caption", // clGradientInactiveCaption
    "gray text", // clGrayText
    "highlight", // clHighlight
    "highlighted text", // clHighlightText
    "hot tracked item", // clHotLight
    "inactive border", // clInactiveBorder
    "inactive caption", // clInactiveCaption
    "inactive caption text", // clInactiveCaptionText
    "tooltip background", // clInfoBk
    "tooltip text", // clInfoText
    "menu", // clMenu
    "menu bar", // clMenuBar
    "menu highlight", // clMenuHighlight
    "menu text", // clMenuText
    "scroll bar", // clScrollBar
    "3D dark shadow", // cl3DDkShadow
    "3D light", // cl3DLight
    "window", // clWindow
    "window frame", // clWindowFrame
    "window text", // clWindowText
}};

std::string ColorToWords(TColor color) {
    for (int i = 0; i < ListedColorCount; ++i)
        if (ColorNames[static_cast<std::size_t>(i)].Value == color) return std::string(ColorWords[static_cast<std::size_t>(i)]);
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u) return "system colour " + std::to_string(value & 0xFFu);
    return "red " + std::to_string(tw::RedOf(value)) + ", green " + std::to_string(tw::GreenOf(value)) + ", blue " +
           std::to_string(tw::BlueOf(value));
}

std::optional<std::string_view> ColorToIdent(TColor color) {
    for (const TColorName &entry : ColorNames)
        if (entry.Value == color) return entry.Name;
    return std::nullopt;
}

std::optional<TColor> IdentToColor(std::string_view ident) {
    // Identifiers compare as the language's identifiers do: without regard to case.
    for (const TColorName &entry : ColorNames)
        if (SameText(entry.Name, ident)) return entry.Value;
    return std::nullopt;
}

COLORREF ColorToRGB(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u) return GetSysColor(static_cast<int>(value & 0xFFu));
    return value & 0x00FFFFFFu;
}
