// The main of the unit and end-to-end tests: the process runs in a world of its own (TestWorld),
// and every test in a platform context made from the test settings (the test fonts, code page 950,
// 96 pixels per inch); tests that need other settings make a context of their own for their
// duration.
#include "TestPlatform.h"
#ifndef _WIN32
#include "TestWorld.h"
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv) {
#ifndef _WIN32
    // On Windows the tests' world is the Wine prefix they run in.
    tw::test::TestWorld world;
#endif
    ::testing::InitGoogleTest(&argc, argv);
    tw::test::TestPlatform platform;
    return RUN_ALL_TESTS();
}
