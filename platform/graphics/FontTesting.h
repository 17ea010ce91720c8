#pragma once

#include "../win32/WinGdi.h"

#include <cstddef>
#include <string>

// Test seams of the text path.

// While set, no face matches any font: TextOut draws nothing and raises nothing, and the text
// measures 0.
void SetFontMatchFaultForTesting(bool fail);
// Forgets every rendered glyph, so the next text is rendered afresh; faces stay open.
void ClearGlyphCacheForTesting();
// How many times a font file has been opened in this process.
std::size_t FontFileOpenCountForTesting();
// The family name of the face the record's text is drawn in (its primary face); empty when none.
std::string MatchedFamilyForTesting(const LOGFONTA &record);
