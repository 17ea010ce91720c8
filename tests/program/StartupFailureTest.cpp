#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StartupFailure, AMissingLayoutShowsOneBoxNoWindowAndEndsWithStatusZero) {
    // On the tests' offscreen screen, as the test itself runs.
    const tw::test::Outcome run = tw::test::Run({{WITHOUT_LAYOUT_EXE}, {}, {}});
    const std::string &out = run.Out;
    EXPECT_EQ(run.Status, 0);
    // One box, with the title as caption, the stop icon and OK (0x10), before any window showed.
    ASSERT_EQ(out.rfind("box|", 0), 0u) << out;
    EXPECT_EQ(out.find("box|", 1), std::string::npos) << "more than one box: " << out;
    EXPECT_EQ(out.rfind("box|Tiltwriter-without-layout|16|", 0), 0u) << out;
    EXPECT_NE(out.find("TFORM1"), std::string::npos) << "the message does not name the layout: " << out;
    EXPECT_EQ(out.substr(out.size() - 3), "|0\n") << out;
}

} // namespace
