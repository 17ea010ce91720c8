#pragma once

#include "controls/ControlsContext.h"
#include "graphics/PlatformContext.h"

#include <memory>

namespace tw {

// What the process sets up before WinMain and takes down after it, in this order: the toolkit (its
// application on its display, as the backend needs it), the drawing core's platform context (with
// the screen's pixels per inch where the settings leave them open), the controls' context, the
// system colours from the desktop's (again whenever they change), and the global Application. The
// destructor frees Application (and with it every form), then the controls' context, then the
// platform context, then the toolkit. The backend (app/qt/)
// says what its toolkit needs.
class ProcessStartup {
public:
    ProcessStartup(int &argc, char **argv, PlatformSettings settings = {}, ControlsSettings controls = {});
    ~ProcessStartup();
    ProcessStartup(const ProcessStartup &) = delete;
    ProcessStartup &operator=(const ProcessStartup &) = delete;

private:
    // The toolkit's part, the backend's own.
    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
    std::unique_ptr<PlatformContext> platform_;
    std::unique_ptr<ControlsContext> controls_;
};

// The whole process around WinMain: sets the platform up with the settings (the program's name and
// desktop entry from TheProgram where they leave them empty), calls WinMain with the command line
// (the arguments after the program's name, joined by spaces), takes the platform down and returns
// WinMain's result.
int RunWinMain(int argc, char **argv, PlatformSettings settings = {}, ControlsSettings controls = {});

} // namespace tw
