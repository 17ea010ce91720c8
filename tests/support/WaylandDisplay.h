#pragma once

#include "XDisplay.h"

#include <QImage>

#include <string>
#include <sys/types.h>
#include <vector>

// A Wayland compositor of its own (weston, desktop shell) for one test, and programs started on
// it. Weston runs nested in an Xvfb display of the test's own: it shows its output in one X
// window at the top-left corner of that screen, takes the keys and pointer moves that xdotool
// sends there, and every pixel it composes can be read back from the X server. Its socket and
// XDG_RUNTIME_DIR are its own, so tests run side by side; the desktop is one plain colour with no
// panel and no animations, so that what a client draws is all that differs from it.
//
// The output is width x height in the compositor's own (logical) units and shows scale device
// pixels for each of them: screen pixels, the X window and Screenshot() are in device pixels.
class WaylandDisplay {
public:
    // Starts Xvfb and weston and waits until the desktop is drawn; throws std::runtime_error,
    // with the end of weston's log, when either does not start.
    explicit WaylandDisplay(int scale = 1, int width = 1024, int height = 768);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay &) = delete;
    WaylandDisplay &operator=(const WaylandDisplay &) = delete;

    // The colour (0xRRGGBB) of the desktop wherever no window is.
    static constexpr unsigned kDesktop = 0x2E4A62;

    std::string SocketName() const { return socket_; }
    std::string RuntimeDir() const { return runtimeDir_; }
    int Scale() const { return scale_; }
    // The output's size in device pixels.
    int PixelWidth() const { return width_ * scale_; }
    int PixelHeight() const { return height_ * scale_; }

    // Starts a program on this compositor alone (WAYLAND_DISPLAY and XDG_RUNTIME_DIR set, DISPLAY
    // unset, Qt's platform wayland), with more NAME=value settings in its environment and its
    // standard error in a file when one is named; returns its pid.
    pid_t Start(const std::string &path, const std::vector<std::string> &arguments = {},
                const std::vector<std::string> &environment = {}, const std::string &errorFile = {});
    // Waits up to the given seconds for the program to end; its exit status, or -1 when it did
    // not end in time (it is then killed) or was killed by a signal.
    int WaitForExit(pid_t pid, int seconds);

    // Sends key presses to the focused window, in xdotool's names ("Tab", "shift+Tab", "Return").
    void Keys(const std::string &keys);
    // Moves the pointer to that output pixel (device pixels) and, with button > 0, clicks it.
    void Pointer(int x, int y, int button = 0);
    // The output as weston composed it, in device pixels.
    QImage Screenshot();
    // The smallest rectangle holding the windows with their decorations: every row and column
    // with more than a few pixels not in the desktop's colour (the pointer has fewer).
    static QRect Drawn(const QImage &shot);

    // The X display weston runs in, for what the calls above do not cover.
    XDisplay &X() { return x_; }

private:
    void Stop();

    int scale_;
    int width_;
    int height_;
    XDisplay x_;
    std::string runtimeDir_;
    std::string socket_;
    pid_t weston_ = -1;
    unsigned long westonWindow_ = 0;
};
