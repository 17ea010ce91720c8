#pragma once

#include <string>

// The application's side of the system: the message loop and the message box.
namespace tw::win32 {

// Takes and dispatches messages until the quit message (PostQuitMessage) and returns its code.
// Before a keyboard message reaches its window, the form that holds the window may use it (Tab,
// Enter on a focused button); what is left goes through dialog-style navigation (IsDialogMessage:
// the arrow keys within a group, Alt and an underlined letter), then to the window.
int RunMessageLoop();

// A modal message box over the program's active window (over every window of the program's
// thread when none is active), its texts 8-bit in the program's code page; the flags as
// MessageBox takes them. Returns the button pressed.
int ShowMessageBox(const std::string &text, const std::string &caption, unsigned flags);

} // namespace tw::win32
