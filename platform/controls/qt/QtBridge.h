#pragma once

#include "graphics/TColor.h"
#include "runtime/AnsiString.h"

#include <QColor>
#include <QFont>
#include <QString>

class TFont;

// Where the component layer meets the toolkit: 8-bit ANSI text to the toolkit's Unicode strings and
// back, colour values to the toolkit's colours, and font descriptions to the installed faces.
namespace tw {

QString ToQString(const AnsiString &text);
// Characters the ANSI code page cannot hold become '?'.
AnsiString FromQString(const QString &text);

// A colour value as drawn now (system colours resolved).
QColor ToQColor(TColor color);

// The installed face that stands in for a font description, at the description's pixel height.
// The faces of the desktop of old ("MS Sans Serif" and its kin) have no installed equal here and
// map to DejaVu Sans; every other name is asked for as it is, and the font matcher substitutes.
QFont ToQFont(const TFont &font);

} // namespace tw
