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

// Everything the child needs is made before the fork: between fork and exec a child of a process
// with threads may only make calls that take no lock (no allocation, no setenv).
struct Prepared {
    std::vector<std::string> strings;
    std::vector<char *> argv, envp;

    explicit Prepared(const Launch &launch) {
        if (launch.Command.empty()) throw std::runtime_error("no program to start");
        std::vector<std::string> environment;
        for (char **entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
        for (const std::string &change : launch.Environment) {
            const std::string name = change.substr(0, change.find('='));
            std::erase_if(environment, [&](const std::string &e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
            if (change.find('=') != std::string::npos) environment.push_back(change);
        }
        strings = launch.Command;
        const std::size_t arguments = strings.size();
        strings.insert(strings.end(), environment.begin(), environment.end());
        for (std::size_t i = 0; i < strings.size(); ++i) (i < arguments ? argv : envp).push_back(strings[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
    }
};

pid_t Fork(const Launch &launch, int in, int out, int err) {
    Prepared prepared(launch);
    int errorFile = -1;
    if (!launch.ErrorFile.empty()) {
        errorFile = open(launch.ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (errorFile < 0) throw std::runtime_error("cannot write " + launch.ErrorFile + ": " + std::strerror(errno));
        err = errorFile;
    }
    int outputFile = -1;
    if (!launch.OutputFile.empty()) {
        outputFile = open(launch.OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outputFile < 0) throw std::runtime_error("cannot write " + launch.OutputFile + ": " + std::strerror(errno));
        out = outputFile;
    }
    const int none = in < 0 && out >= 0 ? open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
    if (none >= 0) in = none;
    const pid_t pid = fork();
    if (pid == 0) {
        // It goes with the test; a terminated X server still removes its lock file.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        signal(SIGPIPE, SIG_DFL); // the test ignores it, for the pipes it writes
        if (in >= 0) dup2(in, 0);
        if (out >= 0) dup2(out, 1);
        if (err >= 0) dup2(err, 2);
        if (!launch.WorkingDirectory.empty() && chdir(launch.WorkingDirectory.c_str()) != 0) _exit(127);
        if (launch.InChild) launch.InChild();
        execvpe(prepared.argv[0], prepared.argv.data(), prepared.envp.data());
        _exit(127);
    }
    const int forkError = errno;
    for (int fd : {errorFile, outputFile, none})
        if (fd >= 0) close(fd);
    if (pid < 0) throw std::runtime_error("cannot start " + launch.Command[0] + ": " + std::strerror(forkError));
    return pid;
}

} // namespace

pid_t Start(const Launch &launch) { return Fork(launch, -1, -1, -1); }

int WaitForExit(pid_t pid, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, seconds < 0 ? 0 : WNOHANG);
        if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0 && errno != EINTR) return -1;
        if (seconds >= 0 && std::chrono::steady_clock::now() >= until) break;
        if (seconds >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

Outcome Run(const Launch &launch, int seconds) {
    // A program that stops reading its input must not end the test.
    signal(SIGPIPE, SIG_IGN);
    // Standard input, output and error through pipes: [0] the child's end, [1] the test's.
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    auto closeAll = [&] {
        for (int *p : {in, out, err})
            for (int i = 0; i < 2; ++i)
                if (p[i] >= 0) close(p[i]), p[i] = -1;
    };
    auto makePipe = [](int ends[2], bool toChild) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        ends[0] = toChild ? fds[0] : fds[1];
        ends[1] = toChild ? fds[1] : fds[0];
    };
    pid_t pid;
    try {
        if (!launch.Input.empty()) makePipe(in, true);
        makePipe(out, false);
        makePipe(err, false);
        pid = Fork(launch, in[0], out[0], err[0]);
    } catch (...) {
        closeAll();
        throw;
    }
    for (int *p : {in, out, err})
        if (p[0] >= 0) close(p[0]), p[0] = -1;
    if (in[1] >= 0) fcntl(in[1], F_SETFL, O_NONBLOCK);

    Outcome outcome;
    std::size_t written = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fds[3] = {{out[1], POLLIN, 0}, {err[1], POLLIN, 0}, {in[1], POLLOUT, 0}};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const int ready = poll(fds, 3, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(fds[2].fd, launch.Input.data() + written, launch.Input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) written = launch.Input.size(); // it stopped reading
            if (written == launch.Input.size()) {
                close(fds[2].fd);
                fds[2].fd = in[1] = -1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                (i == 0 ? out[1] : err[1]) = -1;
            } else {
                (i == 0 ? outcome.Out : outcome.Err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    closeAll();
    // Its output has ended (or the time ran out): what is left of the time is for its exit.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now());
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
