#include "ChildProcess.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using tw::test::Outcome;

// Runs the program with these arguments and these NAME=value settings (and no DISPLAY or
// WAYLAND_DISPLAY unless set there), collecting what it prints; kills it after the given seconds.
Outcome RunProgram(const std::vector<std::string> &arguments, const std::vector<std::string> &environment = {},
                   int seconds = 20) {
    tw::test::Launch launch{{TILTWRITER_EXE}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {}};
    launch.Command.insert(launch.Command.end(), arguments.begin(), arguments.end());
    launch.Environment.insert(launch.Environment.end(), environment.begin(), environment.end());
    return tw::test::Run(launch, seconds);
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
    EXPECT_EQ(o.Status, c.status);
    EXPECT_EQ(o.Out.rfind(c.out, 0), 0u) << "standard output: " << o.Out;
    EXPECT_EQ(o.Err.rfind(c.err, 0), 0u) << "standard error: " << o.Err;
    if (*c.out == '\0') {
        EXPECT_EQ(o.Out, "");
    }
    if (*c.err == '\0') {
        EXPECT_EQ(o.Err, "");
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
        EXPECT_EQ(o.Status, 1) << env[0];
        EXPECT_EQ(o.Err.rfind("Tiltwriter: cannot open a display: ", 0), 0u) << o.Err;
        EXPECT_EQ(Lines(o.Err), 1) << o.Err;
        EXPECT_EQ(o.Err.find("Reinstalling"), std::string::npos) << o.Err;
    }
    rmdir(runtime.c_str());
}

// A display the window could show nothing on: one line, status 1, before any window.
struct NoWindowCase {
    const char *name;
    int depth;           // of the test's own X display
    bool fonts;          // whether the toolkit finds any font (the test world's), or none at all
    const char *err;     // the whole of standard error after "Tiltwriter: "
};

void PrintTo(const NoWindowCase &c, std::ostream *out) { *out << c.name; }

class NoWindowTest : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindowTest, IsOneLineAndStatusOne) {
    const NoWindowCase &c = GetParam();
    XDisplay x(1024, 768, c.depth);
    std::vector<std::string> environment{"DISPLAY=" + x.Name(), "QT_QPA_PLATFORM=xcb"};
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "no-fonts.conf";
    if (!c.fonts) {
        std::ofstream(empty) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig/>\n";
        environment.push_back("FONTCONFIG_FILE=" + empty.string());
    }
    Outcome o = RunProgram({}, environment);
    EXPECT_EQ(o.Status, 1);
    EXPECT_EQ(o.Err, std::string("Tiltwriter: ") + c.err + "\n");
    EXPECT_EQ(o.Out, "");
    std::filesystem::remove(empty);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoWindowTest,
    ::testing::Values(
        NoWindowCase{"eight_bit_colour", 8, true,
                     "cannot draw on the display: it shows 8-bit colour, and the window needs 15-bit colour or more"},
        NoWindowCase{"no_font_at_all", 24, false,
                     "no font is installed, so the window cannot show any text: install one (the package "
                     "fonts-arphic-ukai provides the Kai face the program draws with)"}),
    [](const ::testing::TestParamInfo<NoWindowCase> &info) { return std::string(info.param.name); });

TEST(CommandLine, QtsOwnDisplayOptionOpensTheWindowThere) {
    // DISPLAY unset: only -display tells Qt where to go; the window opens there, and closing it
    // ends the program with status 0 as ever.
    XDisplay x;
    const pid_t pid = tw::test::Start({{TILTWRITER_EXE, "-display", x.Name(), "-reverse", "ignored-word"},
                                       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"}});
    unsigned long window = x.FindWindow("Tiltwriter", 20);
    ASSERT_NE(window, 0u) << "no window on the display named by -display";
    x.RequestClose(window);
    EXPECT_EQ(x.WaitForExit(pid, 10), 0);
}

} // namespace
