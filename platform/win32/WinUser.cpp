#include "WinUser.h"

#include "Win32Context.h"
#include "SystemColorTable.h"

namespace tw {

namespace {

// The built-in scheme: the classic "Windows Standard" colour scheme, the values that Win32's
// GetSysColor returns under it (the same values the scheme stores as "R G B" triples under
// HKEY_CURRENT_USER\Control Panel\Colors). The desktop's palette replaces them at start-up
// where there is one; without a desktop (tests, headless runs) these are what is drawn.
constexpr std::array<COLORREF, SystemColorTable::Count> StandardScheme = {
    ColorRef(212, 208, 200), //  0 COLOR_SCROLLBAR            Scrollbar
    ColorRef(58, 110, 165),  //  1 COLOR_BACKGROUND           Background (desktop)
    ColorRef(10, 36, 106),   //  2 COLOR_ACTIVECAPTION        ActiveTitle
    ColorRef(128, 128, 128), //  3 COLOR_INACTIVECAPTION      InactiveTitle
    ColorRef(212, 208, 200), //  4 COLOR_MENU                 Menu
    ColorRef(255, 255, 255), //  5 COLOR_WINDOW               Window
    ColorRef(0, 0, 0),       //  6 COLOR_WINDOWFRAME          WindowFrame
    ColorRef(0, 0, 0),       //  7 COLOR_MENUTEXT             MenuText
    ColorRef(0, 0, 0),       //  8 COLOR_WINDOWTEXT           WindowText
    ColorRef(255, 255, 255), //  9 COLOR_CAPTIONTEXT          TitleText
    ColorRef(212, 208, 200), // 10 COLOR_ACTIVEBORDER         ActiveBorder
    ColorRef(212, 208, 200), // 11 COLOR_INACTIVEBORDER       InactiveBorder
    ColorRef(128, 128, 128), // 12 COLOR_APPWORKSPACE         AppWorkspace
    ColorRef(10, 36, 106),   // 13 COLOR_HIGHLIGHT            Hilight
    ColorRef(255, 255, 255), // 14 COLOR_HIGHLIGHTTEXT        HilightText
    ColorRef(212, 208, 200), // 15 COLOR_BTNFACE              ButtonFace
    ColorRef(128, 128, 128), // 16 COLOR_BTNSHADOW            ButtonShadow
    ColorRef(128, 128, 128), // 17 COLOR_GRAYTEXT             GrayText
    ColorRef(0, 0, 0),       // 18 COLOR_BTNTEXT              ButtonText
    ColorRef(212, 208, 200), // 19 COLOR_INACTIVECAPTIONTEXT  InactiveTitleText
    ColorRef(255, 255, 255), // 20 COLOR_BTNHIGHLIGHT         ButtonHilight
    ColorRef(64, 64, 64),    // 21 COLOR_3DDKSHADOW           ButtonDkShadow
    ColorRef(212, 208, 200), // 22 COLOR_3DLIGHT              ButtonLight
    ColorRef(0, 0, 0),       // 23 COLOR_INFOTEXT             InfoText
    ColorRef(255, 255, 225), // 24 COLOR_INFOBK               InfoWindow
    0,                  // 25 unused by Win32: no colour has this index
    ColorRef(0, 0, 128),     // 26 COLOR_HOTLIGHT             HotTrackingColor
    ColorRef(166, 202, 240), // 27 COLOR_GRADIENTACTIVECAPTION   GradientActiveTitle
    ColorRef(192, 192, 192), // 28 COLOR_GRADIENTINACTIVECAPTION GradientInactiveTitle
    ColorRef(10, 36, 106),   // 29 COLOR_MENUHILIGHT          MenuHilight (the classic scheme uses Hilight)
    ColorRef(212, 208, 200), // 30 COLOR_MENUBAR              MenuBar (the classic scheme uses Menu)
};

} // namespace

SystemColorTable::SystemColorTable() : colors_(StandardScheme) {}

} // namespace tw

DWORD GetSysColor(int nIndex) {
    if (nIndex < 0 || nIndex >= tw::SystemColorTable::Count) return 0;
    return tw::Win32().SystemColors().Colors()[static_cast<std::size_t>(nIndex)];
}

BOOL SetSysColors(int cElements, const int *lpaElements, const COLORREF *lpaRgbValues) {
    if (cElements < 0 || (cElements > 0 && (lpaElements == nullptr || lpaRgbValues == nullptr))) return 0;
    auto &colors = tw::Win32().SystemColors().Colors();
    for (int i = 0; i < cElements; ++i) {
        const int index = lpaElements[i];
        if (index >= 0 && index < tw::SystemColorTable::Count && index != 25)
            colors[static_cast<std::size_t>(index)] = lpaRgbValues[i] & 0x00FFFFFFu;
    }
    return 1;
}
