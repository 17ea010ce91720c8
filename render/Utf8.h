#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// UTF-8 text decoded to code points; where it is not UTF-8 (a stray or truncated sequence, an
// overlong form, a surrogate, a value past U+10FFFF), the offset of the first byte that is not.
struct Utf8Text {
    std::u32string CodePoints;
    std::optional<std::size_t> BadByte;
};
Utf8Text DecodeUtf8(std::string_view text);

// A value shown inside a message: in single quotes, UTF-8 kept as it is, a control character or
// a byte that is not UTF-8 written as an escape (\n, \t, \x1b), so that a message is one line and
// never carries what a terminal would act on.
std::string Quoted(std::string_view text);
// A file name shown the same way; on Windows a backslash stays as it is, since it separates the
// folders there (and a Windows file name holds no control character).
std::string QuotedPath(std::string_view path);

// UTF-8 text (a message, the help) as the user's terminal shows it: in the character set of the
// locale (LC_CTYPE), each character it cannot hold as '?'.
std::string ForTerminal(const std::string &utf8);

} // namespace tw
