/*
 * Starts programs with fork and exec, collects what they write and waits for them with a time
 * limit. Start and Run both go through Fork, whose child side ends in Exec and never returns. Run
 * reads both pipes until they close or the time runs out, then hands the pid to WaitForExit, which
 * reaps the process. A pid from Start has to be passed to WaitForExit by the caller, or the ended
 * process stays a zombie.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tw::test {

namespace {

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void Exec(const Launch &launch, int out, int err) {
    // It goes with the test; a terminated X server still removes its lock file.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The descriptors dup2 makes do not carry close-on-exec, so 1 and 2 outlive the exec while the
    // pipe ends they were copied from close.
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    if (out >= 0 || err >= 0) {
        const int none = open("/dev/null", O_RDONLY);
        if (none >= 0) dup2(none, 0);
    }
    for (const std::string &setting : launch.Environment) {
        // The split is at the first '=': "A=b=c" sets A to "b=c", and "A=" sets A to an empty
        // value.
        const std::size_t equals = setting.find('=');
        if (equals == std::string::npos) unsetenv(setting.c_str());
        else setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
    }
    std::vector<char *> argv;
    for (const std::string &a : launch.Command) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached when execvp fails. The parent already has its pid by then, so a missing program
    // shows as exit status 127 and not as an exception. _exit leaves the stdio buffers copied from
    // the parent unwritten.
    _exit(127);
}

pid_t Fork(const Launch &launch, int out, int err, const int *closeInChild, int closeCount) {
    if (launch.Command.empty()) throw std::runtime_error("no program to start");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start " + launch.Command[0] + ": " + std::strerror(errno));
    if (pid == 0) {
        for (int i = 0; i < closeCount; ++i) close(closeInChild[i]);
        // A named file takes the place of the pipe Run passed, so Outcome.Err then stays empty.
        if (!launch.ErrorFile.empty()) err = open(launch.ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Exec(launch, out, err);
    }
    return pid;
}

} // namespace

pid_t Start(const Launch &launch) { return Fork(launch, -1, -1, nullptr, 0); }

int WaitForExit(pid_t pid, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        // With WNOHANG a program still running gives 0, and the loop goes on to the deadline
        // check; a limit of 0 seconds thus still gets one look.
        const pid_t ended = waitpid(pid, &status, seconds < 0 ? 0 : WNOHANG);
        if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0 && errno != EINTR) return -1;
        if (seconds >= 0 && std::chrono::steady_clock::now() >= until) break;
        if (seconds >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // Reaps the killed process; its status is dropped, even if it ended by itself just before the
    // kill.
    waitpid(pid, &status, 0);
    return -1;
}

Outcome Run(const Launch &launch, int seconds) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        throw std::runtime_error("pipe");
    }
    const int readEnds[] = {out[0], err[0]};
    pid_t pid;
    try {
        pid = Fork(launch, out[1], err[1], readEnds, 2);
    } catch (...) {
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        throw;
    }
    // While the parent held a write end, read would never report the end of the output.
    close(out[1]);
    close(err[1]);
    Outcome outcome;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        for (int i = 0; i < 2; ++i) {
            // poll skips a negative descriptor and sets its revents to 0, so a closed pipe stays
            // out of the loop.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? outcome.Out : outcome.Err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    for (pollfd &fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    // Its output has ended (or the time ran out): what is left of the time is for its exit.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now());
    // Kept at 1 or more, since a negative limit would wait for ever. If the output ends after 5.5
    // of 20 seconds, 14 are left for the exit; after a timeout the program gets one more second.
    outcome.Status = WaitForExit(pid, std::max<int>(1, static_cast<int>(left.count())));
    return outcome;
}

std::string Shell(const std::string &command, const std::vector<std::string> &environment, int seconds) {
    Outcome outcome = Run({{"sh", "-c", command}, environment, {}}, seconds);
    if (!outcome.Err.empty()) std::fputs(outcome.Err.c_str(), stderr);
    std::string out = std::move(outcome.Out);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

} // namespace tw::test
