/*
 * Converts code page text to UTF-16 and back, with code points as the middle step in both
 * directions. The decoder and the encoders know the code pages; the UTF-16 side is left to the
 * runtime's Unicode functions.
 */
#include "CodePage.h"

#include "CodePointDecoder.h"
#include "Win32Context.h"
#include "../runtime/Unicode.h"

UINT GetACP() { return tw::Win32().AnsiCodePage(); }

std::u32string AnsiToCodePoints(std::string_view text, UINT codePage) {
    std::u32string out;
    const tw::CodePointDecoder decoder(codePage);
    // Decode appends to `out` and returns the position to go on from.
    std::size_t pos = 0;
    while (pos < text.size()) pos = decoder.Decode(text, pos, out, text.size() - pos);
    return out;
}

std::u16string AnsiToWide(std::string_view text, UINT codePage) {
    const std::u32string points = AnsiToCodePoints(text, codePage);
    std::u16string out;
    out.reserve(points.size());
    for (char32_t c : points) tw::AppendUtf16(out, c);
    return out;
}

std::string WideToAnsi(std::u16string_view text, UINT codePage) {
    // Resolved first, so the encoder is looked up under a real code page number.
    if (codePage == CP_ACP) codePage = GetACP();
    // A surrogate without its partner stands for a character no code page holds: '?' like any other.
    const std::u32string points = tw::CodePointsOf(text, U'?');
    std::string out;
    tw::CodePageEncoder *encoder = tw::Win32().Converters().EncoderTo(codePage);
    // With no encoder, code points up to 0xFF become single bytes.
    if (encoder == nullptr) {
        for (char32_t c : points) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
        return out;
    }
    out.reserve(points.size() * 2);
    for (char32_t c : points) encoder->Append(c, out);
    return out;
}
