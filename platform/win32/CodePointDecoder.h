#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <iconv.h>
#include <map>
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

private:
    std::map<std::pair<std::string, std::string>, iconv_t> descriptors_;
};
// The iconv name of native-endian UTF-32.
const char *Utf32Name();

} // namespace tw
