#pragma once

#include "runtime/AnsiString.h"
#include "win32/WinTypes.h"

#include <functional>

// A question a control puts to the user (replace a file?) in the program's own message box, with
// the buttons and icon the flags name. The application installs the box; without one every
// question is answered with No.
namespace tw {

int AskUser(const AnsiString &text, UINT flags);

using UserPrompt = std::function<int(const AnsiString &text, UINT flags)>;
void SetUserPrompt(UserPrompt prompt);

} // namespace tw
