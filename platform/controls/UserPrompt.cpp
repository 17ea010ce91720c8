#include "UserPrompt.h"

#include "win32/WinUser.h"

namespace tw {

namespace {
UserPrompt &Prompt() {
    static UserPrompt prompt;
    return prompt;
}
} // namespace

void SetUserPrompt(UserPrompt prompt) { Prompt() = std::move(prompt); }

int AskUser(const AnsiString &text, UINT flags) { return Prompt() ? Prompt()(text, flags) : IDNO; }

} // namespace tw
