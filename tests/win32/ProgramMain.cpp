// The tests of the program's window on Windows: the test settings, and the application object
// made as the program's start-up makes it.
#include "TestControls.h"
#include "app/Application.h"

#include <gtest/gtest.h>

#include <ole2.h>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // OLE on the window's thread, for the clipboard and dragging, as the program's start-up has it.
    const bool ole = SUCCEEDED(OleInitialize(nullptr));
    tw::test::TestControls floors;
    Application = new TApplication(nullptr);
    const int result = RUN_ALL_TESTS();
    delete Application;
    Application = nullptr;
    if (ole) OleUninitialize();
    return result;
}
