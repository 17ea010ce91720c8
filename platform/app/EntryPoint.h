#pragma once

#include "win32/WinTypes.h"

// How the window should first be shown, as the start-up code passes it (on Windows the system's
// own constant).
#ifndef _WIN32
constexpr int SW_SHOWNORMAL = 1;
#endif

// The program's entry routine, called once the platform is set up.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

namespace tw {

// Who the program is, as it says beside its entry routine; the process start-up gives the platform
// its name (PlatformSettings::ProgramName) and its desktop entry (PlatformSettings::DesktopEntry).
struct ProgramIdentity {
    const char *Name;
    const char *DesktopEntry;
};
extern const ProgramIdentity TheProgram;

} // namespace tw
