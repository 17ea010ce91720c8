/*
 * Decodes UTF-8 strictly and prepares strings for messages and the terminal. Decoding and quoting
 * both step through the bytes with DecodeUtf8At, where a length of 0 marks a byte that is not
 * UTF-8: decoding stops there, while quoting escapes it and goes on. Conversion to the locale's
 * character set is a separate last step for finished text.
 */
#include "Utf8.h"

#include "runtime/Unicode.h"

#include <cerrno>
#include <cstring>
#ifndef _WIN32
#include <iconv.h>
#include <langinfo.h>
#endif

namespace tw {

// Code points before the bad byte are kept, so a caller must test BadByte before trusting the list
// as complete.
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

namespace {

std::string QuotedWith(std::string_view text, bool escapeBackslash) {
    static const char hex[] = "0123456789abcdef";
    std::string shown = "'";
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = DecodeUtf8At(text, pos);
        const bool control = length > 0 && (c < 0x20 || (c >= 0x7F && c < 0xA0));
        if (length > 0 && !control && (c != '\\' || !escapeBackslash)) {
            shown.append(text.substr(pos, length));
            pos += length;
            continue;
        }
        // Unsigned, so that b >> 4 stays within 0 to 15 as an index into hex.
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        if (c == '\\' && length == 1) shown += "\\\\";
        else if (c == '\n' && length == 1) shown += "\\n";
        else if (c == '\t' && length == 1) shown += "\\t";
        else if (c == '\r' && length == 1) shown += "\\r";
        else if (length == 0 || length == 1) shown += std::string("\\x") + hex[b >> 4] + hex[b & 15];
        else shown += std::string("\\u00") + hex[(c >> 4) & 15] + hex[c & 15]; // a C1 control
        // A bad byte advances by one, so the loop always ends and a truncated E6 97 is shown as
        // \xe6\x97.
        pos += length == 0 ? 1 : length;
    }
    return shown + "'";
}

} // namespace

std::string Quoted(std::string_view text) { return QuotedWith(text, true); }

std::string QuotedPath(std::string_view path) {
#ifdef _WIN32
    return QuotedWith(path, false);
#else
    return QuotedWith(path, true);
#endif
}

std::string ForTerminal(const std::string &utf8) {
#ifdef _WIN32
    // Windows: UTF-8, as every other byte the command writes.
    return utf8;
#else
    const char *codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0) return utf8;
    const iconv_t converter = ::iconv_open(codeset, "UTF-8");
    // With no converter for this character set, the text goes out unchanged.
    if (converter == iconv_t(-1)) return utf8;
    std::string shown;
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char buffer[256];
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        shown.append(buffer, std::size_t(out - buffer));
        // E2BIG only means the buffer is full; iconv has moved in and inLeft forward, and the next
        // round continues from there.
        if (done == std::size_t(-1) && errno != E2BIG) {
            // A character the terminal cannot show (or, never from the core, a broken one).
            shown += '?';
            // Skips the lead byte and its continuation bytes, so a three-byte character gives one
            // '?'. At least one byte is always consumed.
            do {
                ++in;
                --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    ::iconv_close(converter);
    return shown;
#endif
}

} // namespace tw
