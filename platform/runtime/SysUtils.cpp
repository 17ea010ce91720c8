/*
 * Converts between text and 32-bit integers, and compares texts byte by byte with only A to Z
 * folded, so that the locale plays no part.
 */
#include "SysUtils.h"

#include <cstdint>
#include <string>

int StrToInt(const AnsiString &text) {
    // Always throws; the int return type only lets callers write `return fail()`.
    auto fail = [&text]() -> int { throw EConvertError("'" + text + "' is not a valid integer value"); };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Catches both empty text and a lone sign.
    if (i == text.size()) return fail();
    // Accumulate the magnitude in 64 bits; more digits than any 32-bit value has overflow the range
    // long before they could overflow the accumulator.
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return fail();
        magnitude = magnitude * 10 + (c - '0');
        // The limit is 2147483648, one past INT32_MAX, so that "-2147483648" gets through; without
        // the minus, the range check below refuses it.
        if (magnitude > std::int64_t(INT32_MAX) + 1) return fail();
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return fail();
    return static_cast<int>(value);
}

AnsiString IntToStr(int value) { return std::to_string(value); }

bool SameText(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
