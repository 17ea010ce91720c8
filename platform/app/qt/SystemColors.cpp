/*
 * Carries the colours of a Qt palette over into the Win32 system colours. A table pairs each
 * colour index with a palette group and role, and the results go to SetSysColors in one call.
 */
#include "SystemColors.h"

#include "win32/WinUser.h"

#include <QPalette>

#include <vector>

namespace tw {

namespace {
// COLORREF keeps red in the lowest byte, the reverse of the usual RGB order: red 255, green 128,
// blue 0 gives 0x0080FF. Alpha is dropped.
COLORREF Rgb(const QColor &c) { return COLORREF(c.red()) | (COLORREF(c.green()) << 8) | (COLORREF(c.blue()) << 16); }
} // namespace

void SetSystemColorsFromPalette(const QPalette &p) {
    const struct {
        int Index;
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    } roles[] = {
        {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
        {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
        {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
        {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
        {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
        {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
        {COLOR_WINDOW, QPalette::Active, QPalette::Base},
        {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
        {COLOR_MENU, QPalette::Active, QPalette::Window},
        {COLOR_MENUBAR, QPalette::Active, QPalette::Window},
        {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
        {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
        {COLOR_MENUHILIGHT, QPalette::Active, QPalette::Highlight},
        {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
        {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
        {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
        {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
        {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link},
    };
    // Parallel arrays, as SetSysColors expects: entry i of one belongs to entry i of the other, so
    // both must grow together.
    std::vector<int> indexes;
    std::vector<COLORREF> values;
    for (const auto &r : roles) {
        indexes.push_back(r.Index);
        values.push_back(Rgb(p.color(r.Group, r.Role)));
    }
    SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data());
}

} // namespace tw
