#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one place where UTF-8, UTF-16 and code points are turned into each other.
namespace tw {

// The code point of the UTF-8 sequence that starts at text[pos], and its length in bytes; length
// 0 where the bytes there are not UTF-8 (a stray or truncated sequence, an overlong form, a
// surrogate, a value past U+10FFFF).
struct Utf8Sequence {
    char32_t CodePoint = 0;
    std::size_t Length = 0;
};
Utf8Sequence DecodeUtf8At(std::string_view text, std::size_t pos);

void AppendUtf8(std::string &out, char32_t c);
// A value that no UTF-16 can hold (a surrogate, past U+10FFFF) becomes U+FFFD.
void AppendUtf16(std::u16string &out, char32_t c);

// UTF-16 to code points; a surrogate without its partner becomes `unpaired`.
std::u32string CodePointsOf(std::u16string_view text, char32_t unpaired);

} // namespace tw
