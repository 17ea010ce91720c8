#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A session bus address that leads nowhere, for the tests and the programs they start: they then
// neither use the desktop's bus nor start one of their own.
inline constexpr char kNoSessionBus[] = "unix:path=/nonexistent/tiltwriter-test-session-bus";

namespace tw::test {

// The Debian font files the tests name (fonts-arphic-ukai, fonts-arphic-bkai00mp,
// fonts-dejavu-core, fonts-urw-base35), and nothing else.
const std::vector<std::string> &TestFontFiles();

// The world a test process runs in, so that what else the machine has installed or the user has
// set never changes a result, and so that the test leaves nothing behind. Made first thing in a
// test's main, before anything reads the environment, it makes a folder of its own under the
// TMPDIR (or /tmp) it was started with and points the process there:
// - HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR (mode
//   0700), TMPDIR, and an empty XDG_CONFIG_DIRS, so that no user or system settings are read and
//   whatever the toolkit writes (a file dialog's history, caches) lands in the folder;
// - FONTCONFIG_FILE: a configuration holding the test font files alone, with its cache in the
//   folder, for the toolkit's widgets as for the program's drawing core;
// - no desktop session, platform theme, style, input method, display, screen scaling or session
//   bus of the machine's: the variables that name them are unset (the bus is one that leads
//   nowhere), so the toolkit takes its own generic theme and style.
// The locale (LANG, LC_*) is the machine's, the tests hold in any of them, except for the
// language of messages: English (LC_MESSAGES=C.UTF-8, no LANGUAGE; an LC_ALL becomes LANG so
// that it no longer overrides it), for this process and every program it starts. A test that
// wants another language sets it for itself. The destructor removes the folder with everything
// in it, and so does a watcher process once the test has ended, when it ended without its
// destructor (a crash, a kill).
class TestWorld {
public:
    // The folder is named after the process: tiltwriter-<pid>.XXXXXX.
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld &) = delete;
    TestWorld &operator=(const TestWorld &) = delete;

    const std::string &Root() const { return root_; }

private:
    std::string root_;
    pid_t owner_;
};

// The offscreen screen the gui tests run on unless a test names another: 800 x 600 at 96 pixels
// per inch (tests/gui/screens/800x600.json). Sets QT_QPA_PLATFORM to the offscreen platform on
// that screen when it is unset or names the offscreen platform without a screen.
void GiveTheOffscreenScreen();

} // namespace tw::test
