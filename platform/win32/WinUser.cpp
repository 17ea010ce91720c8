#include "WinUser.h"

#include "PlatformContext.h"
#include "SystemColorTable.h"

namespace tw {

namespace {

constexpr COLORREF Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// The built-in scheme: the classic "Windows Standard" colour scheme, the values that Win32's
// GetSysColor returns under it (the same values the scheme stores as "R G B" triples under
// HKEY_CURRENT_USER\Control Panel\Colors). The desktop's palette replaces them at start-up
// where there is one; without a desktop (tests, headless runs) these are what is drawn.
constexpr std::array<COLORREF, SystemColorTable::Count> StandardScheme = {
    Rgb(212, 208, 200), //  0 COLOR_SCROLLBAR            Scrollbar
    Rgb(58, 110, 165),  //  1 COLOR_BACKGROUND           Background (desktop)
    Rgb(10, 36, 106),   //  2 COLOR_ACTIVECAPTION        ActiveTitle
    Rgb(128, 128, 128), //  3 COLOR_INACTIVECAPTION      InactiveTitle
    Rgb(212, 208, 200), //  4 COLOR_MENU                 Menu
    Rgb(255, 255, 255), //  5 COLOR_WINDOW               Window
    Rgb(0, 0, 0),       //  6 COLOR_WINDOWFRAME          WindowFrame
    Rgb(0, 0, 0),       //  7 COLOR_MENUTEXT             MenuText
    Rgb(0, 0, 0),       //  8 COLOR_WINDOWTEXT           WindowText
    Rgb(255, 255, 255), //  9 COLOR_CAPTIONTEXT          TitleText
    Rgb(212, 208, 200), // 10 COLOR_ACTIVEBORDER         ActiveBorder
    Rgb(212, 208, 200), // 11 COLOR_INACTIVEBORDER       InactiveBorder
    Rgb(128, 128, 128), // 12 COLOR_APPWORKSPACE         AppWorkspace
    Rgb(10, 36, 106),   // 13 COLOR_HIGHLIGHT            Hilight
    Rgb(255, 255, 255), // 14 COLOR_HIGHLIGHTTEXT        HilightText
    Rgb(212, 208, 200), // 15 COLOR_BTNFACE              ButtonFace
    Rgb(128, 128, 128), // 16 COLOR_BTNSHADOW            ButtonShadow
    Rgb(128, 128, 128), // 17 COLOR_GRAYTEXT             GrayText
    Rgb(0, 0, 0),       // 18 COLOR_BTNTEXT              ButtonText
    Rgb(212, 208, 200), // 19 COLOR_INACTIVECAPTIONTEXT  InactiveTitleText
    Rgb(255, 255, 255), // 20 COLOR_BTNHIGHLIGHT         ButtonHilight
    Rgb(64, 64, 64),    // 21 COLOR_3DDKSHADOW           ButtonDkShadow
    Rgb(212, 208, 200), // 22 COLOR_3DLIGHT              ButtonLight
    Rgb(0, 0, 0),       // 23 COLOR_INFOTEXT             InfoText
    Rgb(255, 255, 225), // 24 COLOR_INFOBK               InfoWindow
    0,                  // 25 unused by Win32: no colour has this index
    Rgb(0, 0, 128),     // 26 COLOR_HOTLIGHT             HotTrackingColor
    Rgb(166, 202, 240), // 27 COLOR_GRADIENTACTIVECAPTION   GradientActiveTitle
    Rgb(192, 192, 192), // 28 COLOR_GRADIENTINACTIVECAPTION GradientInactiveTitle
    Rgb(10, 36, 106),   // 29 COLOR_MENUHILIGHT          MenuHilight (the classic scheme uses Hilight)
    Rgb(212, 208, 200), // 30 COLOR_MENUBAR              MenuBar (the classic scheme uses Menu)
};

} // namespace

SystemColorTable::SystemColorTable() : colors_(StandardScheme) {}

} // namespace tw

DWORD GetSysColor(int nIndex) {
    if (nIndex < 0 || nIndex >= tw::SystemColorTable::Count) return 0;
    return tw::Platform().SystemColors().Colors()[static_cast<std::size_t>(nIndex)];
}

BOOL SetSysColors(int cElements, const int *lpaElements, const COLORREF *lpaRgbValues) {
    if (cElements < 0 || (cElements > 0 && (lpaElements == nullptr || lpaRgbValues == nullptr))) return 0;
    auto &colors = tw::Platform().SystemColors().Colors();
    for (int i = 0; i < cElements; ++i) {
        const int index = lpaElements[i];
        if (index >= 0 && index < tw::SystemColorTable::Count && index != 25)
            colors[static_cast<std::size_t>(index)] = lpaRgbValues[i] & 0x00FFFFFFu;
    }
    return 1;
}
