// The main of the Win32 subset's tests: every test runs in a Win32 context of code page 950, the
// subset's own floor and nothing above it; tests that need another code page make a context of
// their own for their duration.
#include "win32/Win32Context.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tw::Win32Context win32(950);
    return RUN_ALL_TESTS();
}
