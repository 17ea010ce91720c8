#include "Utf8.h"

namespace tw {

namespace {

// The code point of the sequence at text[pos], and its length; length 0 when it is not UTF-8.
std::pair<char32_t, std::size_t> DecodeOne(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || pos + length > text.size()) return {0, 0};
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

} // namespace

Utf8Text DecodeUtf8(std::string_view text) {
    Utf8Text decoded;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = DecodeOne(text, pos);
        if (length == 0) {
            decoded.BadByte = pos;
            return decoded;
        }
        decoded.CodePoints.push_back(c);
        pos += length;
    }
    return decoded;
}

std::string Quoted(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string shown = "'";
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = DecodeOne(text, pos);
        const bool control = length > 0 && (c < 0x20 || (c >= 0x7F && c < 0xA0));
        if (length > 0 && !control && c != '\\') {
            shown.append(text.substr(pos, length));
            pos += length;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        if (c == '\\' && length == 1) shown += "\\\\";
        else if (c == '\n' && length == 1) shown += "\\n";
        else if (c == '\t' && length == 1) shown += "\\t";
        else if (c == '\r' && length == 1) shown += "\\r";
        else if (length == 0 || length == 1) shown += std::string("\\x") + hex[b >> 4] + hex[b & 15];
        else shown += std::string("\\u00") + hex[(c >> 4) & 15] + hex[c & 15]; // a C1 control
        pos += length == 0 ? 1 : length;
    }
    return shown + "'";
}

} // namespace tw
