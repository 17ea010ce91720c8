// Code pages on Windows: the system's own conversion. CP_ACP stands for the platform's ANSI code
// page (950 in the program), whatever the system's is, so that Big5 text shows on a Windows of
// any language. What the system does with bytes that do not decode (its default character) and
// with characters the code page cannot hold ('?') is what the program shows.
#include "CodePage.h"

#include "Win32Context.h"

#include <climits>

namespace {

UINT Resolved(UINT codePage) { return codePage == CP_ACP ? tw::Win32().AnsiCodePage() : codePage; }

} // namespace

std::u16string AnsiToWide(std::string_view text, UINT codePage) {
    if (text.empty()) return {};
    if (text.size() > INT_MAX) text = text.substr(0, INT_MAX);
    const UINT page = Resolved(codePage);
    const int length = static_cast<int>(text.size());
    int count = MultiByteToWideChar(page, 0, text.data(), length, nullptr, 0);
    if (count <= 0) {
        // A code page the system does not know: each byte as Latin-1.
        std::u16string out;
        out.reserve(text.size());
        for (unsigned char c : text) out.push_back(c);
        return out;
    }
    std::u16string out(static_cast<std::size_t>(count), u'\0');
    count = MultiByteToWideChar(page, 0, text.data(), length, reinterpret_cast<wchar_t *>(out.data()), count);
    out.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    return out;
}

std::string WideToAnsi(std::u16string_view text, UINT codePage) {
    if (text.empty()) return {};
    if (text.size() > INT_MAX / 4) text = text.substr(0, INT_MAX / 4);
    const UINT page = Resolved(codePage);
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int length = static_cast<int>(text.size());
    // No best fit: a character the code page cannot hold becomes its default character, never a
    // look-alike that means something else.
    const DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int count = WideCharToMultiByte(page, flags, wide, length, nullptr, 0, nullptr, nullptr);
    if (count <= 0) {
        std::string out;
        for (char16_t c : text) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
        return out;
    }
    std::string out(static_cast<std::size_t>(count), '\0');
    count = WideCharToMultiByte(page, flags, wide, length, out.data(), count, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    return out;
}

std::u32string AnsiToCodePoints(std::string_view text, UINT codePage) {
    const std::u16string wide = AnsiToWide(text, codePage);
    std::u32string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(wide[i + 1]) - 0xDC00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}
