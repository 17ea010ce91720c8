#pragma once

#include "runtime/AnsiString.h"
#include "win32/WinTypes.h"

namespace tw {

// A modal message box over every window of the program, its texts 8-bit in the ANSI code page:
// the icon follows the flags (MB_ICONERROR: the stop icon), and so do the buttons: OK, or Yes and
// No for MB_YESNO, No the default with MB_DEFBUTTON2. Returns IDOK, or IDYES or IDNO. Where the
// platform was set up with a message-box reporter, the reporter gets what the box would say
// instead, and its result is the box's.
int ShowMessageBox(const AnsiString &text, const AnsiString &caption, UINT flags);

} // namespace tw
