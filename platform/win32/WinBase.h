#pragma once

#ifdef _WIN32
#include "WindowsApi.h"
#else
#include "WinTypes.h"

// number × numerator ÷ denominator with a 64-bit intermediate, rounded to the nearest integer
// (halves away from zero); -1 when the denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int nNumber, int nNumerator, int nDenominator);
#endif
