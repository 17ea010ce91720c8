// Kept apart from ProcessStartup.cpp so that only executables with a WinMain link it.
#include "EntryPoint.h"
#include "ProcessStartup.h"

#include <string>

namespace tw {

int RunWinMain(int argc, char **argv, PlatformSettings settings, ControlsSettings controls) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    if (settings.ProgramName.empty()) settings.ProgramName = TheProgram.Name;
    if (settings.DesktopEntry.empty()) settings.DesktopEntry = TheProgram.DesktopEntry;
    ProcessStartup startup(argc, argv, std::move(settings), std::move(controls));
    return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}

} // namespace tw
