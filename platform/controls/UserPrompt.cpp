/*
 * Reaches the message box held by the controls context; with none installed, the answer is IDNO.
 */
#include "UserPrompt.h"

#include "win32/WinUser.h"

namespace tw {

void SetUserPrompt(UserPrompt prompt) { Controls().SetUserPrompt(std::move(prompt)); }

int AskUser(const AnsiString &text, UINT flags) {
    const UserPrompt &prompt = Controls().Prompt();
    return prompt ? prompt(text, flags) : IDNO;
}

} // namespace tw
