#include "Utf8.h"

#include "runtime/Unicode.h"

namespace tw {

Utf8Text DecodeUtf8(std::string_view text) {
    Utf8Text decoded;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = DecodeUtf8At(text, pos);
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
        const auto [c, length] = DecodeUtf8At(text, pos);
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
