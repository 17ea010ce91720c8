// The process entry: answers --help, --version and wrong options, sets up the platform, calls the
// program's WinMain, takes the platform down and exits with WinMain's result.
#include "CommandLine.h"
#include "ProcessStartup.h"
#include "Shell.h"

int main(int argc, char **argv) {
    if (std::optional<int> status = tw::AnswerCommandLine(argc, argv)) return *status;
    return tw::EndProcess(tw::RunWinMain(argc, argv));
}
