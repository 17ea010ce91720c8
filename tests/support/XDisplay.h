#pragma once

#include <QImage>

#include <string>
#include <vector>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

// A session bus address that leads nowhere, for programs that a test starts: they then neither
// use the desktop's bus nor start one of their own.
inline constexpr char kNoSessionBus[] = "unix:path=/nonexistent/tiltwriter-test-session-bus";

// A virtual X display of its own (Xvfb) for one test, and the program started on it.
class XDisplay {
public:
    // A screen of that many pixels at 96 pixels per inch, with that many bits of colour per pixel;
    // throws std::runtime_error when the server does not start.
    explicit XDisplay(int width = 1024, int height = 768, int depth = 24);
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    std::string Name() const { return ":" + std::to_string(number_); }

    // Starts a program on this display (Qt's platform xcb, the test's environment with these
    // NAME=value changes); returns its pid.
    pid_t Start(const std::string &path, const std::vector<std::string> &arguments = {},
                const std::vector<std::string> &environment = {});
    // Waits up to the given seconds for the program to end; its exit status, or -1 when it did
    // not end in time or was killed by a signal.
    int WaitForExit(pid_t pid, int seconds);

    // Runs a shell command with DISPLAY set to this display; its standard output, trimmed.
    std::string Run(const std::string &command) const;

    // The id of the first mapped window with exactly this title, waiting up to the given seconds.
    unsigned long FindWindow(const std::string &title, int seconds);
    // The ids of the mapped windows with exactly this title.
    std::vector<unsigned long> Windows(const std::string &title) const;
    // The window that has the keyboard: where the keys sent next land (0 when none has it).
    unsigned long KeyboardFocus();
    // A window as a person names it: its id and its title ("none" for 0).
    std::string Describe(unsigned long window);
    // Asks the window to close, as a window manager's close box does.
    void RequestClose(unsigned long window);
    // The whole screen as the X server holds it.
    QImage Screenshot();
    // The colour (0xRRGGBB) of one screen pixel, read straight from the server.
    unsigned long PixelAt(int x, int y);
    // The window's top-left corner on the screen and its size.
    void Geometry(unsigned long window, int &x, int &y, int &width, int &height);
    // The smallest and largest sizes the window allows; false when it sets none.
    bool SizeHints(unsigned long window, int &minW, int &minH, int &maxW, int &maxH);

private:
    int number_ = -1;
    pid_t server_ = -1;
    _XDisplay *display_ = nullptr;
};
