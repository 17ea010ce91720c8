#pragma once

class QApplication;
class QObject;

#include <memory>
#include <string>

namespace tw {

// Watches the toolkit's application being made, from its construction to Opened(): a display that
// cannot be opened ends the process with one line on standard error and status 1, instead of the
// toolkit's abort: "cannot open a display: set DISPLAY or WAYLAND_DISPLAY" when none is named,
// else the toolkit's own reason. What the toolkit reports meanwhile is shown at Opened(), which
// also gives the application its desktop file name, the entry given here (PlatformSettings::
// DesktopEntry): the shell matches a window to its menu entry and icon by it (the Wayland
// application id, the X11 desktop file hint).
class DisplayOpening {
public:
    DisplayOpening(int argc, char **argv, std::string desktopEntry);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;
    void Opened();
};

// Once the display is open: a display or a toolkit on which the window could show nothing ends the
// process the same way, one line and status 1: a screen of fewer than 15 bits of colour, or not a
// single font for the toolkit to draw text with.
void RefuseDisplayWithoutWindow();

// While the returned object lives, SIGTERM, SIGHUP and SIGINT end the program as closing its main
// window does, every box and dialog over it closing too, so that the program takes down what it
// made (the folder of a dragged picture's file); EndProcess then ends the process by the signal.
std::unique_ptr<QObject> EndOnSignals();

// On Wayland, where the window decorations of the toolkit offer Maximise on every window and a
// compositor may insist on the maximised size, a window of fixed size (minimum = maximum) that is
// maximised gets back its size at once; the returned object does that until it is freed.
std::unique_ptr<QObject> KeepFixedSizes();

// Qt's Wayland client (seen with Qt 6.4) can wait for good while its application is destroyed:
// its event thread waits for a read that the main thread, now in the destructor, never makes. So
// on Wayland the application is left standing at the end (LeaveToolkitStanding), once the
// program's own objects are freed, and EndProcess ends the process at once with its status.
// EndProcess (Shell.h) ends it so.
bool ToolkitHangsWhenDestroyed();
void LeaveToolkitStanding();

} // namespace tw
