#pragma once

#include "WinTypes.h"

#include <string>
#include <string_view>

#ifndef _WIN32
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// The platform's ANSI code page, the one CP_ACP stands for: 950 (Big5) in the program.
UINT GetACP();
#endif
// On Windows CP_ACP, in these functions, stands for the platform's ANSI code page (950 in the
// program) as well, not for the system's: the program's text is Big5 on a Windows of any language.

// Code page text to UTF-16 and back. Both are total: a byte that does not decode, a lead byte
// without its trail byte or with a bad one becomes one U+FFFD; a character the code page cannot
// hold becomes '?'. Neither drops the rest of the input. An unknown code page raises nothing and
// falls back to treating each byte as Latin-1.
std::u16string AnsiToWide(std::string_view text, UINT codePage = CP_ACP);
std::string WideToAnsi(std::u16string_view text, UINT codePage = CP_ACP);

// The same, decoded straight to code points, for glyph lookup.
std::u32string AnsiToCodePoints(std::string_view text, UINT codePage = CP_ACP);
