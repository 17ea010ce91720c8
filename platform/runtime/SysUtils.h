#pragma once

#include "AnsiString.h"
#include "Exception.h"

#include <string_view>

// The text as a signed 32-bit decimal integer: an optional sign, then digits, nothing else, no
// blanks. Anything else, or a value outside the 32-bit range, raises EConvertError with
// "'<text>' is not a valid integer value".
int StrToInt(const AnsiString &text);

AnsiString IntToStr(int value);

// Whether the two texts are equal when ASCII letters are compared without regard to case; every
// other byte must be equal.
bool SameText(std::string_view a, std::string_view b);
