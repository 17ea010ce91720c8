// The process entry: answers --help, --version and wrong options, sets up the platform, calls the
// program's WinMain, takes the platform down and exits with WinMain's result.
#include "CommandLine.h"
#include "EntryPoint.h"
#include "ProcessStartup.h"

#include <string>

int main(int argc, char **argv) {
    if (std::optional<int> status = tw::AnswerCommandLine(argc, argv)) return *status;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int result;
    {
        tw::ProcessStartup startup(argc, argv);
        result = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
    }
    return result;
}
