// The gui tests of the program's own window run in a world of their own (TestWorld) with real
// widgets on Qt's offscreen platform, on a screen of a given size, with the application object
// made as the program's start-up makes it and every message box recorded instead of shown.
#include "MessageBoxes.h"
#include "WriteFaults.h"
#include "TestControls.h"
#include "TestWorld.h"
#include "app/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    tw::test::TestWorld world;
    // Before any thread starts: the full disks of the write tests are mounted for this process
    // alone.
    tw::test::OwnMountPoints();
    tw::test::GiveTheOffscreenScreen();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qt(argc, argv);
    tw::test::TestControls floors(RecordedBoxes().Reporter());
    Application = new TApplication(nullptr);
    int result = RUN_ALL_TESTS();
    delete Application;
    Application = nullptr;
    return result;
}
