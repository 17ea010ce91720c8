/*
 * Runs an Xvfb server as a child process and reaches it by two routes: an Xlib connection for
 * focus, pictures, geometry and messages, and shell commands run with DISPLAY set for finding
 * windows. The constructor starts the server, learns its display number through a pipe and then
 * connects; the window and picture calls rely on that number or that connection. The destructor
 * takes things down in reverse order. Window ids belong to the server, so an id found by one route
 * works in the other.
 */
#include "XDisplay.h"

#include "ChildProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <sys/wait.h>

XDisplay::XDisplay(int width, int height, int depth) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    // The server writes its display number into the pipe's end it inherits.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // With -displayfd the server picks a free display number itself, so displays can run side by
    // side. With -noreset it keeps its state when its last client disconnects.
    server_ = tw::test::Start({{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-dpi", "96", "-br",
                                "-nolisten", "tcp", "-noreset"}});
    // While this process held its own copy of the write end, a server that died early would never
    // give end of file on the read end.
    close(fds[1]);
    // Xvfb writes the display number and its newline in separate writes once it accepts
    // clients; closing the pipe before the newline arrives makes it fail, so read up to it.
    std::string number;
    // One deadline for the whole number: each pass polls only for the time that is left, also
    // after an interrupted call.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (number.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{fds[0], POLLIN, 0};
        int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    // Without the newline the digits may be incomplete, such as "1" of "12". The destructor does
    // not run when a constructor throws, so the server is ended here.
    if (number.find('\n') == std::string::npos) {
        kill(server_, SIGTERM);
        tw::test::WaitForExit(server_, 10);
        server_ = -1;
        throw std::runtime_error("Xvfb did not start (it wrote \"" + number + "\" for its display number)");
    }
    // atoi stops at the newline: "12\n" gives 12, and Name() is then ":12".
    number_ = std::atoi(number.c_str());
    // The number comes once the server listens, so the first connection normally succeeds.
    display_ = XOpenDisplay(Name().c_str());
    if (!display_) {
        kill(server_, SIGTERM);
        tw::test::WaitForExit(server_, 10);
        server_ = -1;
        throw std::runtime_error("cannot open " + Name());
    }
}

XDisplay::~XDisplay() {
    // The connection closes while the server still lives; Xlib treats a lost server as a fatal
    // error and ends the process.
    if (display_) XCloseDisplay(display_);
    if (server_ > 0) {
        kill(server_, SIGTERM);
        tw::test::WaitForExit(server_, 10);
    }
}

pid_t XDisplay::Start(const std::string &path, const std::vector<std::string> &arguments,
                      const std::vector<std::string> &environment) {
    tw::test::Launch launch{{path}, {"DISPLAY=" + Name(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY",
                                             std::string("DBUS_SESSION_BUS_ADDRESS=") + kNoSessionBus},
                              {}};
    // Command already holds the program's path, so the arguments go after it.
    launch.Command.insert(launch.Command.end(), arguments.begin(), arguments.end());
    launch.Environment.insert(launch.Environment.end(), environment.begin(), environment.end());
    return tw::test::Start(launch);
}

int XDisplay::WaitForExit(pid_t pid, int seconds) { return tw::test::WaitForExit(pid, seconds); }

std::string XDisplay::Run(const std::string &command) const { return tw::test::Shell(command, {"DISPLAY=" + Name()}); }

// Searches again every 50 ms and returns 0 when the time runs out. The deadline is checked before
// each search, so with seconds of 0 it returns 0 without looking.
unsigned long XDisplay::FindWindow(const std::string &title, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const std::vector<unsigned long> ids = Windows(title);
        if (!ids.empty()) return ids.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

std::vector<unsigned long> XDisplay::Windows(const std::string &title) const {
    std::vector<unsigned long> ids;
    // The pattern's ^ and $ make it cover the whole title, not a part of it. xdotool prints one
    // decimal id per line, and no match leaves the list empty.
    std::istringstream lines(Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) ids.push_back(std::stoul(line));
    return ids;
}

unsigned long XDisplay::KeyboardFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // PointerRoot means that keys follow the pointer and no single window holds the focus, so it
    // is reported as 0, as is no focus at all.
    return focus == PointerRoot ? 0 : focus;
}

// Gives text such as: window 0x400003 "Title". The id is in hexadecimal here, while xdotool prints
// it in decimal.
std::string XDisplay::Describe(unsigned long window) {
    if (window == 0) return "none";
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    std::string described = std::string("window ") + id;
    char *name = nullptr;
    if (XFetchName(display_, window, &name) && name != nullptr) {
        described += std::string(" \"") + name + "\"";
        // XFetchName allocates the title, and the caller must free it with XFree.
        XFree(name);
    } else {
        described += " (untitled)";
    }
    return described;
}

// Sends the WM_DELETE_WINDOW message of the WM_PROTOCOLS convention. It is only a request: the
// program decides whether to close, so a caller has to wait for the result.
void XDisplay::RequestClose(unsigned long window) {
    Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(del);
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display_, window, False, NoEventMask, &ev);
    // Xlib buffers requests; without the flush the message could stay in this process until a
    // later call.
    XFlush(display_);
}

QImage XDisplay::Screenshot() {
    // Waits until the server has handled the requests already sent on this connection; False keeps
    // queued events.
    XSync(display_, False);
    Window root = DefaultRootWindow(display_);
    XWindowAttributes attrs;
    XGetWindowAttributes(display_, root, &attrs);
    XImage *img = XGetImage(display_, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    QImage out(attrs.width, attrs.height, QImage::Format_RGB32);
    for (int y = 0; y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x)
            out.setPixel(x, y, 0xFF000000u | (XGetPixel(img, x, y) & 0xFFFFFFu));
    XDestroyImage(img);
    return out;
}

// Fetches a single pixel, which is cheap enough for polling. The point must lie on the screen, or
// the server refuses the request. A null image gives 0, the same value as black.
unsigned long XDisplay::PixelAt(int x, int y) {
    XImage *img = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = img ? XGetPixel(img, 0, 0) & 0xFFFFFFu : 0;
    if (img) XDestroyImage(img);
    return pixel;
}

void XDisplay::Geometry(unsigned long window, int &x, int &y, int &width, int &height) {
    XWindowAttributes attrs;
    XGetWindowAttributes(display_, window, &attrs);
    Window child;
    // The position in attrs is relative to the parent, which may be a window manager's frame, so
    // the window's own corner (0, 0) is translated to the root window instead.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    width = attrs.width;
    height = attrs.height;
}

bool XDisplay::SizeHints(unsigned long window, int &minW, int &minH, int &maxW, int &maxH) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return false;
    // Both limits must be set by the window; with only one of them the result is false and the
    // outputs stay untouched.
    if (!(hints.flags & PMinSize) || !(hints.flags & PMaxSize)) return false;
    minW = hints.min_width;
    minH = hints.min_height;
    maxW = hints.max_width;
    maxH = hints.max_height;
    return true;
}
