#pragma once

#include <string>

// Text in the program and the component model is 8-bit, in the ANSI code page. Conversion to
// Unicode happens only where text meets the toolkit or the glyph lookup.
using AnsiString = std::string;
