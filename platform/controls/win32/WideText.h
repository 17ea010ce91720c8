#pragma once

#include <string>
#include <string_view>

// Where the program's 8-bit text meets the system's UTF-16 calls. The program keeps its text in
// code page 950 (Big5) whatever the machine's own ANSI code page is, so every window text goes
// through the W functions, converted here with the code page named explicitly: a Western or a
// Japanese Windows shows the Chinese texts as a Traditional Chinese one does.
namespace tw::win32 {

// The code page the program's 8-bit text is in.
inline constexpr unsigned ProgramCodePage = 950;

// A byte that does not decode becomes the system's replacement character; the rest goes on.
std::wstring Widen(std::string_view text, unsigned codePage = ProgramCodePage);
// A character the code page cannot hold becomes '?'.
std::string Narrow(std::wstring_view text, unsigned codePage = ProgramCodePage);
// UTF-8 (file names as the start-up code hands them over) to UTF-16 and back.
std::wstring FromUtf8(std::string_view text);
std::string ToUtf8(std::wstring_view text);

} // namespace tw::win32
