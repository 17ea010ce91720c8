#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Runs a program on the offscreen platform; its exit status and what it wrote.
int RunProgram(const std::string &path, std::string &out) {
    FILE *p = popen(("QT_QPA_PLATFORM=offscreen '" + path + "' </dev/null").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StartupFailure, AMissingLayoutShowsOneBoxNoWindowAndEndsWithStatusZero) {
    std::string out;
    EXPECT_EQ(RunProgram(WITHOUT_LAYOUT_EXE, out), 0);
    // One box, with the title as caption, the stop icon and OK (0x10), before any window showed.
    ASSERT_EQ(out.rfind("box|", 0), 0u) << out;
    EXPECT_EQ(out.find("box|", 1), std::string::npos) << "more than one box: " << out;
    EXPECT_EQ(out.rfind("box|Tiltwriter-without-layout|16|", 0), 0u) << out;
    EXPECT_NE(out.find("TFORM1"), std::string::npos) << "the message does not name the layout: " << out;
    EXPECT_EQ(out.substr(out.size() - 3), "|0\n") << out;
}

} // namespace
