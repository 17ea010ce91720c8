#include "CodePage.h"

#include "CodePointDecoder.h"
#include "PlatformContext.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

void AppendUtf16(std::u16string &out, char32_t c) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out.push_back(u'\uFFFD');
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

// UTF-16 to code points; a surrogate without its partner stands for a character no code page
// holds, so it ends up as '?' like any other.
std::u32string CodePointsOf(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(U'?');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

UINT GetACP() { return tw::Platform().AnsiCodePage(); }

std::u32string AnsiToCodePoints(std::string_view text, UINT codePage) {
    std::u32string out;
    const tw::CodePointDecoder decoder(codePage);
    std::size_t pos = 0;
    while (pos < text.size()) pos = decoder.Decode(text, pos, out, text.size() - pos);
    return out;
}

std::u16string AnsiToWide(std::string_view text, UINT codePage) {
    const std::u32string points = AnsiToCodePoints(text, codePage);
    std::u16string out;
    out.reserve(points.size());
    for (char32_t c : points) AppendUtf16(out, c);
    return out;
}

std::string WideToAnsi(std::u16string_view text, UINT codePage) {
    const std::u32string points = CodePointsOf(text);
    std::string out;
    iconv_t cd = tw::Platform().Converters().Get(tw::Utf32Name(), tw::IconvCodePageName(codePage));
    if (cd == nullptr) {
        for (char32_t c : points) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
        return out;
    }
    char *in = const_cast<char *>(reinterpret_cast<const char *>(points.data()));
    std::size_t inLeft = points.size() * sizeof(char32_t);
    out.resize(points.size() * 2 + 16);
    std::size_t used = 0;
    while (inLeft > 0) {
        char *outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        used = out.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) break;
        if (error == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // A character the code page cannot hold (or a stray unit iconv refuses) becomes '?'.
        if (out.size() - used < 1) out.resize(out.size() * 2);
        out[used++] = '?';
        const std::size_t skip = std::min(inLeft, sizeof(char32_t));
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state (none of the code pages used here has one, but iconv allows it).
    char *outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    used = out.size() - outLeft;
    out.resize(used);
    return out;
}
