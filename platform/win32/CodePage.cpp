#include "CodePage.h"

#include "CodePointDecoder.h"
#include "PlatformContext.h"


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
    if (codePage == CP_ACP) codePage = GetACP();
    const std::u32string points = CodePointsOf(text);
    std::string out;
    tw::CodePageEncoder *encoder = tw::Platform().Converters().EncoderTo(codePage);
    if (encoder == nullptr) {
        for (char32_t c : points) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
        return out;
    }
    out.reserve(points.size() * 2);
    for (char32_t c : points) encoder->Append(c, out);
    return out;
}
