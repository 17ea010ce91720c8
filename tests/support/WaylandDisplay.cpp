#include "WaylandDisplay.h"

#include <QRect>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The X screen is larger than weston's window so that the pointer can leave it and come back,
// which is how weston learns where the pointer is.
constexpr int kMargin = 64;

std::string LogTail(const std::string &path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string tail;
    for (size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) tail += "\n  " + lines[i];
    return tail;
}

} // namespace

WaylandDisplay::WaylandDisplay(int scale, int width, int height)
    : scale_(scale), width_(width), height_(height), x_(width * scale + kMargin, height * scale + kMargin) {
    // In the test's runtime folder, with a short name: a socket's path holds at most 107 bytes.
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = (runtime != nullptr && *runtime != '\0' ? std::string(runtime) : std::filesystem::temp_directory_path().string()) +
                      "/weston-XXXXXX";
    if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a runtime folder for weston");
    runtimeDir_ = dir;
    chmod(dir.c_str(), 0700);
    socket_ = "wayland-" + x_.Name().substr(1);

    char hex[16];
    std::snprintf(hex, sizeof hex, "0xff%06x", kDesktop);
    const std::string config = runtimeDir_ + "/weston.ini";
    {
        std::ofstream ini(config);
        ini << "[core]\nidle-time=0\n"
               "[shell]\npanel-position=none\nbackground-color="
            << hex
            << "\nlocking=false\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
               "focus-animation=none\nbackground-image=\n"
               // No on-screen keyboard: keys come from the X server.
               "[input-method]\npath=\n";
    }
    const std::string log = runtimeDir_ + "/weston.log";
    // The pointer starts off weston's window, so that weston never draws it over a window unasked.
    x_.Run("xdotool mousemove " + std::to_string(PixelWidth() + kMargin / 2) + " " +
           std::to_string(PixelHeight() + kMargin / 2));

    weston_ = fork();
    if (weston_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", x_.Name().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_SOCKET");
        const std::string args[] = {
            "--backend=x11-backend.so", "--use-pixman", "--socket=" + socket_, "--config=" + config,
            "--width=" + std::to_string(width_), "--height=" + std::to_string(height_),
            "--scale=" + std::to_string(scale_), "--log=" + log};
        std::vector<char *> argv{const_cast<char *>("weston")};
        for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp("weston", argv.data());
        _exit(127);
    }

    // Ready once the desktop shell has drawn the desktop: weston shows black until then, and a
    // window that arrives earlier is placed without the shell.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool ready = false;
    std::string exited = "weston did not draw its desktop";
    while (!ready && std::chrono::steady_clock::now() < until) {
        int status;
        if (waitpid(weston_, &status, WNOHANG) == weston_) {
            weston_ = -1;
            exited = WIFEXITED(status) ? "weston exited with status " + std::to_string(WEXITSTATUS(status))
                                       : "weston was killed by signal " + std::to_string(WTERMSIG(status));
            break;
        }
        ready = x_.PixelAt(PixelWidth() - 1, PixelHeight() - 1) == kDesktop &&
                x_.PixelAt(PixelWidth() / 2, PixelHeight() / 2) == kDesktop;
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ready) {
        std::string id = x_.Run("xdotool search --class '^Weston Compositor$' 2>/dev/null");
        if (!id.empty()) westonWindow_ = std::stoul(id.substr(0, id.find('\n')));
    }
    if (!ready || westonWindow_ == 0) {
        std::string tail = LogTail(log);
        Stop();
        throw std::runtime_error(exited + "; its log ends:" + tail);
    }
    // Keys go to weston's window wherever the pointer is.
    x_.Run("xdotool windowfocus --sync " + std::to_string(westonWindow_));
}

WaylandDisplay::~WaylandDisplay() { Stop(); }

void WaylandDisplay::Stop() {
    if (weston_ > 0) {
        kill(weston_, SIGTERM);
        if (WaitForExit(weston_, 10) == -1) { /* killed */ }
        weston_ = -1;
    }
    if (!runtimeDir_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(runtimeDir_, error);
        runtimeDir_.clear();
    }
}

pid_t WaylandDisplay::Start(const std::string &path, const std::vector<std::string> &arguments,
                            const std::vector<std::string> &environment, const std::string &errorFile) {
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        unsetenv("DISPLAY");
        setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
        for (const auto &setting : environment) putenv(const_cast<char *>(setting.c_str()));
        if (!errorFile.empty()) {
            int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 2);
                close(fd);
            }
        }
        std::vector<char *> argv{const_cast<char *>(path.c_str())};
        for (const auto &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

int WaylandDisplay::WaitForExit(pid_t pid, int seconds) { return x_.WaitForExit(pid, seconds); }

void WaylandDisplay::Keys(const std::string &keys) {
    x_.Run("xdotool windowfocus " + std::to_string(westonWindow_) + " key --delay 30 " + keys);
}

void WaylandDisplay::Pointer(int x, int y, int button) {
    // Out of weston's window and back in, so that it sees the pointer enter where it is.
    std::string command = "xdotool mousemove " + std::to_string(PixelWidth() + kMargin / 2) + " " +
                          std::to_string(PixelHeight() + kMargin / 2) + " sleep 0.1 mousemove " +
                          std::to_string(x) + " " + std::to_string(y) + " sleep 0.1";
    // Pressed and released apart, as a hand does, so that the release is its own event.
    if (button > 0) command += " mousedown " + std::to_string(button) + " sleep 0.1 mouseup " + std::to_string(button);
    x_.Run(command);
}

QImage WaylandDisplay::Screenshot() { return x_.Screenshot().copy(0, 0, PixelWidth(), PixelHeight()); }

QRect WaylandDisplay::Drawn(const QImage &shot) {
    // Rows and columns with this many pixels off the desktop's colour belong to a window; the
    // pointer is smaller.
    constexpr int kLeast = 40;
    std::vector<int> rows(shot.height()), columns(shot.width());
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFFu) != kDesktop) {
                ++rows[y];
                ++columns[x];
            }
    auto span = [](const std::vector<int> &counts, int &first, int &last) {
        first = -1;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i)
            if (counts[i] >= kLeast) {
                if (first < 0) first = i;
                last = i;
            }
        return first >= 0;
    };
    int top, bottom, left, right;
    if (!span(rows, top, bottom) || !span(columns, left, right)) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
