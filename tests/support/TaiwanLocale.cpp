/*
 * Builds the environment changes for a child process that should run in Taiwanese Chinese. The
 * system's locale list is asked first, and only if the locale is absent is one compiled into a
 * temporary folder. The outcome is kept in a function-local static, so later calls, failed ones
 * included, run no further commands.
 */
#include "TaiwanLocale.h"

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace tw::test {

namespace {

bool Installed() {
    std::istringstream locales(Shell("locale -a"));
    for (std::string line; std::getline(locales, line);)
        if (line == "zh_TW.utf8" || line == "zh_TW.UTF-8") return true;
    return false;
}

// The folder of the locale made here, or "" when the system has it; nothing when neither.
const std::optional<std::string> &Folder() {
    static const std::optional<std::string> folder = []() -> std::optional<std::string> {
        if (Installed()) return std::string();
        const char *temporary = std::getenv("TMPDIR");
        const std::filesystem::path folder = std::filesystem::path(temporary != nullptr ? temporary : "/tmp") / "locales";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // The echo runs only if localedef exits with 0, so a folder that could not be created also
        // ends here as a failure.
        const std::string made = Shell("localedef -i zh_TW -f UTF-8 '" + (folder / "zh_TW.UTF-8").string() +
                                       "' >/dev/null 2>&1 && echo made");
        if (made != "made") return std::nullopt;
        return folder.string();
    }();
    return folder;
}

} // namespace

std::vector<std::string> TaiwanLocale() {
    const std::optional<std::string> &folder = Folder();
    if (!folder) return {};
    // Entries without an equals sign name variables to remove, since they would override LANG.
    std::vector<std::string> environment{"LANG=zh_TW.UTF-8", "LC_ALL", "LC_MESSAGES", "LANGUAGE"};
    if (!folder->empty()) environment.push_back("LOCPATH=" + *folder);
    return environment;
}

} // namespace tw::test
