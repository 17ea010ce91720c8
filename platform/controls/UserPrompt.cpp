/*
 * Keeps no state of its own: installing and asking both go through whatever Platform() returns at
 * that moment.
 */
#include "UserPrompt.h"

#include "win32/WinUser.h"

namespace tw {

void SetUserPrompt(UserPrompt prompt) { Platform().SetUserPrompt(std::move(prompt)); }

int AskUser(const AnsiString &text, UINT flags) {
    const UserPrompt &prompt = Platform().Prompt();
    return prompt ? prompt(text, flags) : IDNO;
}

} // namespace tw
