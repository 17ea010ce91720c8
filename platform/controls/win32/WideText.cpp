#include "WideText.h"

#include <windows.h>

#include <climits>

namespace tw::win32 {

namespace {

std::wstring Decode(std::string_view text, UINT codePage) {
    if (text.empty()) return {};
    const int length = text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
    return wide;
}

// A character beyond the first 65,536 of Unicode is one character, written as two UTF-16 units:
// where the code page cannot hold it, it becomes one '?', as on Linux, not one for each unit as
// WideCharToMultiByte makes it. Of the Windows code pages only UTF-8 and GB 18030 hold any.
std::wstring OneUnitEach(std::wstring_view text, UINT codePage) {
    std::wstring out(text);
    if (codePage == CP_UTF8 || codePage == 54936) return out;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool pair = out[i] >= 0xD800 && out[i] < 0xDC00 && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] < 0xE000;
        out[kept++] = pair ? L'?' : out[i];
        if (pair) ++i;
    }
    out.resize(kept);
    return out;
}

std::string Encode(std::wstring_view whole, UINT codePage) {
    const std::wstring units = OneUnitEach(whole, codePage);
    const std::wstring_view text = units;
    if (text.empty()) return {};
    const int length = text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
    // UTF-8 takes no default character; every other code page gets '?' for what it cannot hold.
    const char *fallback = codePage == CP_UTF8 ? nullptr : "?";
    // No best fit: an "é" that code page 950 lacks is a '?', not an "e" that looks like it.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int needed = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, fallback, nullptr);
    if (needed <= 0) return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, narrow.data(), needed, fallback, nullptr);
    return narrow;
}

} // namespace

std::wstring Widen(std::string_view text, unsigned codePage) { return Decode(text, codePage); }
std::string Narrow(std::wstring_view text, unsigned codePage) { return Encode(text, codePage); }
std::wstring FromUtf8(std::string_view text) { return Decode(text, CP_UTF8); }
std::string ToUtf8(std::wstring_view text) { return Encode(text, CP_UTF8); }

} // namespace tw::win32
