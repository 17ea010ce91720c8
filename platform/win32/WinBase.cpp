/*
 * Multiplies and divides on 64-bit magnitudes, putting the sign back last, so both signs round
 * alike.
 */
#include "WinBase.h"

#include <cstdint>
#include <cstdlib>

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0) return -1;
    const std::int64_t product = std::int64_t(nNumber) * nNumerator;
    const bool negative = (product < 0) != (nDenominator < 0);
    const std::uint64_t p = static_cast<std::uint64_t>(std::llabs(product));
    const std::uint64_t d = static_cast<std::uint64_t>(std::llabs(std::int64_t(nDenominator)));
    // Adding half the divisor rounds halves up: 5 × 1 ÷ 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
    const std::uint64_t q = (p + d / 2) / d;
    if (q > (negative ? std::uint64_t(INT32_MAX) + 1 : std::uint64_t(INT32_MAX))) return -1;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(q)) : static_cast<int>(q);
}
