#include "CommandLine.h"

#include "runtime/ProcessName.h"
#include "runtime/Translation.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#ifdef _WIN32
#include "ApplicationTitle.h"
#include "Shell.h"
#include "controls/win32/WideText.h"
#include "win32/WindowsApi.h"
#endif

#ifndef TILTWRITER_VERSION
#define TILTWRITER_VERSION "unknown"
#endif

namespace tw {

namespace {

// Qt's own options, which it takes with one dash or two: those followed by a value, those that
// may also carry it after "=", and those that stand alone.
constexpr std::string_view kQtValued[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "display", "name", "style", "stylesheet",
    "session", "dialogs"};
constexpr std::string_view kQtJoined[] = {"style", "stylesheet", "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

template <size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N]) {
#ifdef _WIN32
    // The system's own controls take no options of a toolkit.
    (void)name;
    (void)names;
    return false;
#else
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
#endif
}

#ifdef _WIN32
constexpr const char *kToolkitOptions = "";
constexpr const char *kSeparators = "/\\";
#else
constexpr const char *kToolkitOptions = " [Qt options]";
constexpr const char *kSeparators = "/";
#endif

std::string ProgramName(const char *argv0) {
    if (argv0 == nullptr || *argv0 == '\0') return ProcessName();
    std::string_view path = argv0;
    size_t slash = path.find_last_of(kSeparators);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Writes the text to standard output or error. On Windows a window program has no console of
// its own: it writes where its output was sent (a pipe, a file) or to the console of the command
// prompt it was started from; started from the desktop, with neither, it shows the text in a
// message box, the only place a user would see it, with the title the application would give it
// as its caption.
void Say(std::FILE *stream, const std::string &text) {
#ifdef _WIN32
    const DWORD which = stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE handle = GetStdHandle(which);
    bool usable = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    if (!usable && (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED))
        usable = std::freopen("CONOUT$", "w", stream) != nullptr;
    if (!usable) {
        std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
        const std::optional<std::string> path = ExecutablePath();
        const std::wstring caption = path ? win32::Widen(ApplicationTitle(*path)) : std::wstring();
        MessageBoxW(nullptr, wide.c_str(), caption.c_str(), MB_OK | (stream == stderr ? MB_ICONERROR : MB_ICONINFORMATION));
        return;
    }
#endif
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

std::string UsageLine(const std::string &program) {
#ifdef _WIN32
    // TRANSLATORS: the options themselves stay as they are.
    return FormatText(Tr("Usage: %1 [--help] [--version]"), {program}) + "\n";
#else
    // TRANSLATORS: the options themselves stay as they are.
    return FormatText(Tr("Usage: %1 [--help] [--version] [Qt options]"), {program}) + "\n";
#endif
}

int Usage(const std::string &program, const std::string &problem) {
    Say(stderr, program + ": " + problem + "\n" + UsageLine(program));
    return 2;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char **argv) {
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--") break;                                    // the rest are no options
        if (arg.size() < 2 || arg[0] != '-') continue;             // a word, or "-"
        if (arg == "--help" || arg == "-h" || arg == "-?") {
            help = true;
            continue;
        }
        if (arg == "--version") {
            version = true;
            continue;
        }
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        const bool joined = name.find('=') != std::string_view::npos; // -style=fusion
        name = name.substr(0, name.find('='));
        if (joined && OneOf(name, kQtJoined)) continue;
        if (!joined && OneOf(name, kQtValued)) {
            if (++i >= argc) return Usage(program, FormatText(Tr("option '%1' needs a value"), {arg}));
            continue;
        }
        if (OneOf(name, kQtFlags) && !joined) continue;
        return Usage(program, FormatText(Tr("unknown option '%1'"), {arg}));
    }
    if (help) {
#ifdef _WIN32
        // TRANSLATORS: the options stay as they are; keep the lines within 80 columns.
        Say(stdout, UsageLine(program) + Tr("Draws a line of text turned by a chosen angle, in one window.\n"
                                            "\n"
                                            "  -h, --help     show this help and exit\n"
                                            "      --version  show the version and exit\n"
                                            "\n"
                                            "Exit status: 0 once the window is closed, also after an error that the window\n"
                                            "showed in a message box; 2 for a wrong option.\n"));
#else
        // TRANSLATORS: the options stay as they are; keep the lines within 80 columns.
        Say(stdout, UsageLine(program) + Tr("Draws a line of text turned by a chosen angle, in one window.\n"
                                            "\n"
                                            "  -h, --help     show this help and exit\n"
                                            "      --version  show the version and exit\n"
                                            "\n"
                                            "Qt's own options work as in every Qt program, for example -platform wayland,\n"
                                            "-display :1, -style fusion or -reverse.\n"
                                            "\n"
                                            "Exit status: 0 once the window is closed, also after an error that the window\n"
                                            "showed in a message box; 1 when no display can be opened; 2 for a wrong option.\n"));
#endif
        return 0;
    }
    if (version) {
        Say(stdout, program + " " + TILTWRITER_VERSION + "\n");
        return 0;
    }
    return std::nullopt;
}

} // namespace tw
