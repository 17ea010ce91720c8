#include "TestWorld.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tw::test {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string &what) {
    std::fprintf(stderr, "tests: %s\n", what.c_str());
    std::abort();
}

// Variables that name something of the machine's or the user's session that the toolkit would
// read: a desktop (and with it a platform theme), a style, a screen scaling, an input method, a
// display, a bus, font settings, a home of settings and caches.
constexpr std::string_view UnsetPrefixes[] = {
    "QT_", "XDG_", "GTK", "GDK_", "GNOME_", "KDE_", "DESKTOP_", "FONTCONFIG_", "WAYLAND_", "DBUS_", "DISPLAY",
    "XAUTHORITY", "XMODIFIERS", "XCURSOR_", "ICEAUTHORITY", "SESSION_MANAGER", "SNAP", "FLATPAK_",
};
// Of those, what a test's own command line or a person debugging it sets on purpose: the platform
// a gui test runs on, and the toolkit's own logging.
constexpr std::string_view Kept[] = {
    "QT_QPA_PLATFORM", "QT_LOGGING_RULES", "QT_DEBUG_PLUGINS", "QT_MESSAGE_PATTERN", "XDG_DATA_DIRS",
};

bool Unwanted(std::string_view name) {
    for (std::string_view kept : Kept)
        if (name == kept) return false;
    for (std::string_view prefix : UnsetPrefixes)
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

void UnsetTheMachinesSession() {
    std::vector<std::string> names;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string_view setting(*entry);
        const std::string_view name = setting.substr(0, setting.find('='));
        if (Unwanted(name)) names.emplace_back(name);
    }
    for (const std::string &name : names) unsetenv(name.c_str());
}

void MakeFolder(const fs::path &path, fs::perms perms = fs::perms::owner_all) {
    std::error_code error;
    fs::create_directories(path, error);
    if (!error) fs::permissions(path, perms, error);
    if (error) Fail("cannot make " + path.string() + ": " + error.message());
}

// The test fonts as links in one folder, and a configuration of that folder alone: no system or
// user font folders, no rules of the machine's, the cache in the world's cache folder. The families the toolkit
// asks for by kind take DejaVu Sans, as they do on a Debian desktop.
void WriteFontConfiguration(const fs::path &root) {
    // Readable by every user, as the system's fonts are: a test may run a program as another user.
    const fs::path fonts = root / "fonts";
    MakeFolder(fonts, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                          fs::perms::others_exec);
    for (const std::string &file : TestFontFiles()) {
        if (!fs::exists(file)) Fail("the font file " + file + " is missing (bash scripts/install-deps.sh test)");
        std::error_code error;
        fs::create_symlink(file, fonts / fs::path(file).filename(), error);
        if (error) Fail("cannot link " + file + ": " + error.message());
    }
    std::ofstream conf(root / "fonts.conf");
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << fonts.string() << "</dir>\n"
         << "  <cachedir>" << (root / "cache" / "fontconfig").string() << "</cachedir>\n";
    for (const char *kind : {"sans-serif", "Sans Serif", "serif", "monospace"})
        conf << "  <alias><family>" << kind << "</family><prefer><family>DejaVu Sans</family></prefer></alias>\n";
    conf << "</fontconfig>\n";
    if (!conf) Fail("cannot write " + (root / "fonts.conf").string());
}

void Set(const char *name, const fs::path &value) { setenv(name, value.c_str(), 1); }

// A process of its own that removes the folder once the test process has ended, however it ended:
// also when it crashed or was killed, which runs no destructor. It holds the read end of a pipe
// whose write end only the test process holds (closed in the programs it starts), and wakes when
// the pipe's end goes with the test. It leaves the test's session, so that what ends the test's
// processes together leaves it to do its work, and holds none of the test's output streams.
void RemoveWhenTheTestEnds(const std::string &root) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[1]);
        if (fork() != 0) _exit(0); // the grandchild goes on, a child of no test process
        setsid();
        const int none = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) dup2(none, fd);
        for (char byte;;) {
            const ssize_t n = read(fds[0], &byte, 1);
            if (n == 0) break;                       // the test has ended
            if (n < 0 && errno != EINTR) _exit(1);   // cannot tell: leave the folder alone
        }
        std::error_code error;
        fs::remove_all(root, error);
        _exit(0);
    }
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    // The write end stays open, unused, for the test's whole life.
}

} // namespace

const std::vector<std::string> &TestFontFiles() {
    static const std::vector<std::string> files = {
        "/usr/share/fonts/truetype/arphic/ukai.ttc",                   // AR PL UKai TW, CN, HK, TW MBE
        "/usr/share/fonts/truetype/arphic-bkai00mp/bkai00mp.ttf",      // AR PL KaitiM Big5
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",             // DejaVu Sans
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",        // DejaVu Sans Bold
        "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", // Nimbus Sans, CFF
        "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1",     // Nimbus Sans, Type 1
    };
    return files;
}

TestWorld::TestWorld() : owner_(getpid()) {
    // Short, for the sockets made in it: a socket's path holds at most 107 bytes.
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tiltwriter-" +
                          std::to_string(owner_) + ".XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder for the test's world from " + pattern);
    root_ = pattern;
    RemoveWhenTheTestEnds(root_);
    const fs::path root(root_);

    UnsetTheMachinesSession();
    for (const char *folder : {"home", "config", "config-dirs", "cache", "data", "state", "runtime"}) MakeFolder(root / folder);
    // The temporary folder is open to every user, as /tmp is: a test that runs a program as
    // another user hands it files there.
    std::error_code error;
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, error);
    MakeFolder(root / "tmp", fs::perms::all | fs::perms::sticky_bit);
    // And so is the font cache, or fontconfig complains to such a program that it has none.
    fs::permissions(root / "cache", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, error);
    MakeFolder(root / "cache" / "fontconfig", fs::perms::all | fs::perms::sticky_bit);
    WriteFontConfiguration(root);

    Set("HOME", root / "home");
    Set("XDG_CONFIG_HOME", root / "config");
    Set("XDG_CONFIG_DIRS", root / "config-dirs");
    Set("XDG_CACHE_HOME", root / "cache");
    Set("XDG_DATA_HOME", root / "data");
    Set("XDG_STATE_HOME", root / "state");
    Set("XDG_RUNTIME_DIR", root / "runtime");
    Set("TMPDIR", root / "tmp");
    Set("FONTCONFIG_FILE", root / "fonts.conf");
    setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
    // The toolkit's generic theme, whatever the desktop: no theme plugin answers to this name.
    setenv("QT_QPA_PLATFORMTHEME", "generic", 1);
    // Messages in English, the machine's locale for everything else.
    if (const char *all = std::getenv("LC_ALL"); all != nullptr && *all != '\0') setenv("LANG", all, 1);
    unsetenv("LC_ALL");
    unsetenv("LANGUAGE");
    setenv("LC_MESSAGES", "C.UTF-8", 1);
}

TestWorld::~TestWorld() {
    // A child forked from the test that ends normally leaves the world to the test.
    if (getpid() != owner_) return;
    std::error_code error;
    fs::remove_all(root_, error);
    if (error) std::fprintf(stderr, "tests: cannot remove %s: %s\n", root_.c_str(), error.message().c_str());
}

void GiveTheOffscreenScreen() {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::strcmp(platform, "offscreen") == 0)
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TILTWRITER_TEST_SCREEN, 1);
}

} // namespace tw::test
