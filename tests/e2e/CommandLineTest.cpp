#include "XDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1; // the exit status; -1 when killed by a signal or after the time limit
    std::string out, err;
};

// Runs the program with these arguments and these NAME=value settings (and no DISPLAY or
// WAYLAND_DISPLAY unless set there), collecting what it prints; kills it after the given seconds.
Outcome RunProgram(const std::vector<std::string> &arguments, const std::vector<std::string> &environment = {},
            int seconds = 20) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
        for (const auto &setting : environment) putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> argv{const_cast<char *>(TILTWRITER_EXE)};
        for (const auto &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(TILTWRITER_EXE, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    Outcome outcome;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? outcome.out : outcome.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) {
        // Still running after its output ended or the time ran out: give it what is left.
        for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) != pid; ++i) {
            if (std::chrono::steady_clock::now() >= until) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    for (auto &fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

int Lines(const std::string &text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// What the program says before any window: none of these need a display.
struct Case {
    const char *name;
    std::vector<std::string> arguments;
    int status;
    const char *out; // the start of standard output ("" for none)
    const char *err; // the start of standard error ("" for none)
};

void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name << ": Tiltwriter";
    for (const std::string &a : c.arguments) *out << ' ' << a;
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay) {
    const Case &c = GetParam();
    Outcome o = RunProgram(c.arguments);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out.rfind(c.out, 0), 0u) << "standard output: " << o.out;
    EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << "standard error: " << o.err;
    if (*c.out == '\0') {
        EXPECT_EQ(o.out, "");
    }
    if (*c.err == '\0') {
        EXPECT_EQ(o.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        Case{"Help", {"--help"}, 0, "Usage: Tiltwriter [--help] [--version] [Qt options]\n", ""},
        Case{"ShortHelp", {"-h"}, 0, "Usage: Tiltwriter ", ""},
        Case{"HelpAfterAQtOption", {"-style", "fusion", "--help"}, 0, "Usage: Tiltwriter ", ""},
        Case{"Version", {"--version"}, 0, "Tiltwriter 1.0.0\n", ""},
        Case{"UnknownLongOption", {"--frobnicate"}, 2, "", "Tiltwriter: unknown option '--frobnicate'\nUsage: Tiltwriter "},
        Case{"UnknownShortOption", {"-x"}, 2, "", "Tiltwriter: unknown option '-x'\nUsage: Tiltwriter "},
        Case{"UnknownOptionBeforeHelp", {"--frobnicate", "--help"}, 2, "", "Tiltwriter: unknown option '--frobnicate'"},
        Case{"QtOptionWithoutItsValue", {"-display"}, 2, "", "Tiltwriter: option '-display' needs a value\n"},
        Case{"NoDisplay", {}, 1, "", "Tiltwriter: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n"},
        Case{"NoDisplayWithAWord", {"notes.txt"}, 1, "", "Tiltwriter: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n"},
        Case{"OptionsEndAtDoubleDash", {"--", "--frobnicate"}, 1, "", "Tiltwriter: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(CommandLine, ADisplayThatIsNotThereIsOneLineAndStatusOne) {
    // No X server listens on display 4093 (Xvfb -displayfd starts counting far below it), and no
    // compositor on that socket in a runtime folder of the test's own.
    std::string runtime = (std::filesystem::temp_directory_path() / "runtime.XXXXXX").string();
    ASSERT_NE(mkdtemp(runtime.data()), nullptr);
    const std::string runtimeSetting = std::string("XDG_RUNTIME_DIR=") + runtime;
    for (const std::vector<std::string> &env :
         {std::vector<std::string>{"DISPLAY=:4093"},
          std::vector<std::string>{"WAYLAND_DISPLAY=tiltwriter-none", "QT_QPA_PLATFORM=wayland", runtimeSetting}}) {
        Outcome o = RunProgram({}, env);
        EXPECT_EQ(o.status, 1) << env[0];
        EXPECT_EQ(o.err.rfind("Tiltwriter: cannot open a display: ", 0), 0u) << o.err;
        EXPECT_EQ(Lines(o.err), 1) << o.err;
        EXPECT_EQ(o.err.find("Reinstalling"), std::string::npos) << o.err;
    }
    rmdir(runtime.c_str());
}

TEST(CommandLine, QtsOwnDisplayOptionOpensTheWindowThere) {
    // DISPLAY unset: only -display tells Qt where to go; the window opens there, and closing it
    // ends the program with status 0 as ever.
    XDisplay x;
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
        const std::string name = x.Name();
        execl(TILTWRITER_EXE, TILTWRITER_EXE, "-display", name.c_str(), "-reverse", "ignored-word",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    unsigned long window = x.FindWindow("Tiltwriter", 20);
    ASSERT_NE(window, 0u) << "no window on the display named by -display";
    x.RequestClose(window);
    EXPECT_EQ(x.WaitForExit(pid, 10), 0);
}

} // namespace
