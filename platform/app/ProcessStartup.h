#pragma once

#include "win32/PlatformContext.h"

#include <memory>

class QApplication;
class QObject;

namespace tw {

// What the process sets up before WinMain and takes down after it, in this order: device pixels
// (the toolkit's own scaling off), the toolkit's application on its display (see DisplayOpening;
// a display or a toolkit the window could show nothing on ends the process there, see
// RefuseDisplayWithoutWindow), the guard of fixed window sizes on Wayland, the ending of the
// program on SIGTERM, SIGHUP and SIGINT (EndOnSignals), the platform context (with the screen's
// pixels per inch where the settings leave them open), the system colours from the desktop's
// palette (again whenever it changes), and the global Application. The destructor frees
// Application (and with it every form), then the platform context, then the toolkit.
class ProcessStartup {
public:
    ProcessStartup(int &argc, char **argv, PlatformSettings settings = {});
    ~ProcessStartup();
    ProcessStartup(const ProcessStartup &) = delete;
    ProcessStartup &operator=(const ProcessStartup &) = delete;

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<PlatformContext> platform_;
    std::unique_ptr<QObject> paletteWatcher_;
    std::unique_ptr<QObject> fixedSizes_;
    std::unique_ptr<QObject> endOnSignals_;
};

// The whole process around WinMain: sets the platform up with the settings, calls WinMain with the
// command line (the arguments after the program's name, joined by spaces), takes the platform down
// and returns WinMain's result.
int RunWinMain(int argc, char **argv, PlatformSettings settings = {});

} // namespace tw
