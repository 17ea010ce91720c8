#pragma once

#include "runtime/AnsiString.h"

#include <string_view>

namespace tw {

// The application's title from the executable's path (UTF-8, as the file system gives it): the file
// name without its directory, cut at its first '.', every character after the first in lower case
// ("/opt/TILTWRITER.EXE" gives "Tiltwriter"), as 8-bit text in the ANSI code page.
AnsiString ApplicationTitle(std::string_view executablePath);

} // namespace tw
