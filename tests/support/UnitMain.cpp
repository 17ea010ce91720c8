// The main of the unit tests: every test runs in a platform context made from the test settings
// (the test fonts, code page 950, 96 pixels per inch); tests that need other settings make a
// context of their own for their duration.
#include "TestPlatform.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    tw::test::SpeakEnglish();
    ::testing::InitGoogleTest(&argc, argv);
    tw::test::TestPlatform platform;
    return RUN_ALL_TESTS();
}
