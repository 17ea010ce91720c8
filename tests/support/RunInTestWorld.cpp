// tiltwriter-test-world COMMAND [ARGUMENTS...]: runs a test that is not a test program of ours (a
// script) in a world of the tests' own (TestWorld), removed when it ends; the status is the
// command's.
#include "ChildProcess.h"
#include "TestWorld.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: tiltwriter-test-world COMMAND [ARGUMENTS...]\n", stderr);
        return 2;
    }
    tw::test::TestWorld world;
    try {
        const int status = tw::test::WaitForExit(tw::test::Start({{argv + 1, argv + argc}, {}, {}}), -1);
        return status < 0 ? 1 : status;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tiltwriter-test-world: %s\n", e.what());
        return 1;
    }
}
