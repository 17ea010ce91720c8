#pragma once

#include "runtime/AnsiString.h"
#include "ControlsContext.h"
#include "win32/WinTypes.h"

// A question a control puts to the user (replace a file?) in the program's own message box, with
// the buttons and icon the flags name. The application installs the box in the controls context;
// without one every question is answered with No.
namespace tw {

int AskUser(const AnsiString &text, UINT flags);

// Installs the box in the current controls context; null removes it.
void SetUserPrompt(UserPrompt prompt);

} // namespace tw
