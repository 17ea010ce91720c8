#pragma once

#include "runtime/AnsiString.h"
#include "win32/WinTypes.h"

#include <functional>

namespace tw {

// A modal message box over every window of the program, its texts 8-bit in the ANSI code page:
// the icon follows the flags (MB_ICONERROR: the stop icon), and so do the buttons: OK, or Yes and
// No for MB_YESNO, No the default with MB_DEFBUTTON2. Returns IDOK, or IDYES or IDNO.
int ShowMessageBox(const AnsiString &text, const AnsiString &caption, UINT flags);

// Test seam: while set, message boxes are not shown; the sink gets what the box would have said
// and its result is the box's.
using MessageBoxSink = std::function<int(const AnsiString &text, const AnsiString &caption, UINT flags)>;
void SetMessageBoxSinkForTesting(MessageBoxSink sink);

} // namespace tw
