#pragma once

#include "WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tw {

// Decodes code page text to Unicode code points a piece at a time, so that a caller that needs
// only the start of a long text (the text renderer, once the pen has left the surface) never
// converts the rest. Total: a byte that does not decode, a lead byte without its trail byte or
// with a bad one becomes one U+FFFD, and decoding always goes on with the following bytes.
class CodePointDecoder {
public:
    // codePage may be CP_ACP; an unknown code page decodes each byte as Latin-1.
    explicit CodePointDecoder(UINT codePage);

    // Appends the code points of text[pos...] to out, stopping once it holds maxCount more or
    // the text ends; returns the position where decoding stopped, always past pos when
    // pos < text.size() and maxCount > 0.
    std::size_t Decode(std::string_view text, std::size_t pos, std::u32string &out, std::size_t maxCount) const;

private:
    iconv_t converter_ = nullptr; // from the platform's cache; null: Latin-1
    bool doubleByte_ = false;   // a DBCS code page: a bad pair is one character, not two
};

// The iconv name of a Windows code page ("CP950", "UTF-8"); CP_ACP is resolved first.
std::string IconvCodePageName(UINT codePage);

// Unicode to one code page, a character at a time, through a table of the Basic Multilingual
// Plane that fills as characters first occur. Asking iconv to go on after every character it
// refuses costs microseconds each, a table lookup nothing, so a long text of characters the code
// page cannot hold converts as fast as any other. A character the code page cannot hold becomes
// '?'.
class CodePageEncoder {
public:
    explicit CodePageEncoder(iconv_t converter) : converter_(converter) {}
    CodePageEncoder(const CodePageEncoder &) = delete;
    CodePageEncoder &operator=(const CodePageEncoder &) = delete;

    void Append(char32_t c, std::string &out);

private:
    struct Entry {
        enum : std::uint8_t { Unknown, Known, Missing } State = Unknown;
        std::uint8_t Count = 0;
        std::array<char, 4> Bytes{};
    };
    void Encode(char32_t c, Entry &entry);

    iconv_t converter_; // from the cache that owns this encoder
    std::array<Entry, 0x10000> table_{};
    std::map<char32_t, Entry> beyondTable_;
};

// The iconv descriptors opened so far, each kept for the life of the platform: iconv_open loads a
// conversion module and costs far more than a short conversion.
class IconvCache {
public:
    IconvCache() = default;
    ~IconvCache();
    IconvCache(const IconvCache &) = delete;
    IconvCache &operator=(const IconvCache &) = delete;

    // The descriptor from `from` to `to`, reset, or null if iconv knows no such conversion. It
    // stays owned by the cache.
    iconv_t Get(const std::string &from, const std::string &to);
    // The encoder from Unicode to the code page (not CP_ACP), or null if iconv knows no such
    // conversion. It stays owned by the cache.
    CodePageEncoder *EncoderTo(UINT codePage);

private:
    std::map<std::pair<std::string, std::string>, iconv_t> descriptors_;
    std::map<UINT, std::unique_ptr<CodePageEncoder>> encoders_;
};
// The iconv name of native-endian UTF-32.
const char *Utf32Name();

} // namespace tw
