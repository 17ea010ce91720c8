// The tests of the program's window on Windows: the test settings, and the application object
// made as the program's start-up makes it.
#include "TestControls.h"
#include "app/Application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tw::test::TestControls floors;
    Application = new TApplication(nullptr);
    const int result = RUN_ALL_TESTS();
    delete Application;
    Application = nullptr;
    return result;
}
