#pragma once

class QPalette;

namespace tw {

// Fills the system colour table from the desktop's palette, for every system colour that has a
// matching role; the others keep their built-in values.
void SetSystemColorsFromPalette(const QPalette &palette);

} // namespace tw
