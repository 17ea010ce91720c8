#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tw::test {

// A program a test starts: the X server, the compositor, the program under test, the tools that
// drive it. It ends with the test, also when the test is killed.
struct Launch {
    // The program and its arguments; a program named without a slash is looked up on PATH.
    std::vector<std::string> Command;
    // Changes to the test's environment: "NAME=value" sets, "NAME" alone unsets.
    std::vector<std::string> Environment;
    // Standard error goes into this file, when one is named.
    std::string ErrorFile;
};

// Starts the program; its pid. Throws std::runtime_error when it cannot be started.
pid_t Start(const Launch &launch);

// Waits up to `seconds` for the program to end (for ever when negative); its exit status, or -1
// when it did not end in time (it is then killed) or was killed by a signal.
int WaitForExit(pid_t pid, int seconds);

// What a program that ran to its end said.
struct Outcome {
    int Status = -1; // the exit status; -1 when killed by a signal or after the time limit
    std::string Out, Err;
};

// Runs the program with standard input empty, collecting what it writes; kills it after
// `seconds`.
Outcome Run(const Launch &launch, int seconds = 20);

// Runs a shell command line (sh -c) with the changes to the environment; its standard output
// without the line breaks and spaces at its end.
std::string Shell(const std::string &command, const std::vector<std::string> &environment = {}, int seconds = 60);

} // namespace tw::test
