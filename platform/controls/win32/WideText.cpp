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

std::string Encode(std::wstring_view text, UINT codePage) {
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
