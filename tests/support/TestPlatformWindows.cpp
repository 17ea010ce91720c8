// The tests' platform on Windows: code page 950 and 96 pixels per inch. The fonts are those of the
// tests' own Wine prefix (scripts/wine-run.sh): GDI's font mapper finds them itself.
#include "TestPlatform.h"

namespace tw::test {

namespace {

// The current context, or null before the first one: looked at without stopping the program.
PlatformContext *Current() {
    PlatformContext *current = ExchangeCurrentPlatform(nullptr);
    ExchangeCurrentPlatform(current);
    return current;
}

} // namespace

PlatformSettings TestSettings() {
    PlatformSettings settings;
    settings.AnsiCodePage = 950;
    settings.PixelsPerInch = 96;
    if (PlatformContext *current = Current()) settings.MessageBox = current->MessageBox();
    return settings;
}

ErrorReporter TestPlatform::CurrentErrorReporter() {
    PlatformContext *current = Current();
    return current != nullptr ? current->Errors() : nullptr;
}

UserPrompt TestPlatform::CurrentUserPrompt() {
    PlatformContext *current = Current();
    return current != nullptr ? current->Prompt() : nullptr;
}

} // namespace tw::test
