#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <stdexcept>
#include <thread>
#include <poll.h>
#include <unistd.h>
#include <sys/prctl.h>
#include <sys/wait.h>

XDisplay::XDisplay(int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    server_ = fork();
    if (server_ == 0) {
        // The server goes with the test, also when the test is killed for taking too long.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi", "96", "-br", "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number and its newline in separate writes once it accepts
    // clients; closing the pipe before the newline arrives makes it fail, so read up to it.
    std::string number;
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
    if (number.find('\n') == std::string::npos) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
        throw std::runtime_error("Xvfb did not start (it wrote \"" + number + "\" for its display number)");
    }
    number_ = std::atoi(number.c_str());
    // The number comes once the server listens, so the first connection normally succeeds.
    display_ = XOpenDisplay(Name().c_str());
    if (!display_) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
        throw std::runtime_error("cannot open " + Name());
    }
}

XDisplay::~XDisplay() {
    if (display_) XCloseDisplay(display_);
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
}

pid_t XDisplay::Start(const std::string &path, const std::vector<std::string> &arguments, const std::vector<std::string> &environment) {
    std::vector<char *> argv{const_cast<char *>(path.c_str())};
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", Name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // No session bus: without one the toolkit would start a bus of its own for the display
        // (dbus-launch), which can outlive the test and the display.
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
        for (const std::string &setting : environment) {
            const auto equals = setting.find('=');
            if (equals == std::string::npos) unsetenv(setting.c_str());
            else setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

int XDisplay::WaitForExit(pid_t pid, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

std::string XDisplay::Run(const std::string &command) const {
    std::string full = "export DISPLAY=" + Name() + "; " + command;
    FILE *p = popen(full.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

unsigned long XDisplay::FindWindow(const std::string &title, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::string ids = Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
        if (!ids.empty()) return std::stoul(ids.substr(0, ids.find('\n')));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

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
    XSendEvent(display_, window, False, NoEventMask, &ev);
    XFlush(display_);
}

QImage XDisplay::Screenshot() {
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
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    width = attrs.width;
    height = attrs.height;
}

bool XDisplay::SizeHints(unsigned long window, int &minW, int &minH, int &maxW, int &maxH) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return false;
    if (!(hints.flags & PMinSize) || !(hints.flags & PMaxSize)) return false;
    minW = hints.min_width;
    minH = hints.min_height;
    maxW = hints.max_width;
    maxH = hints.max_height;
    return true;
}
