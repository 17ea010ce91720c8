// The gui tests of the program's own window run with real widgets on Qt's offscreen platform, with
// the application object made as the program's start-up makes it.
#include "FullDisk.h"
#include "TestPlatform.h"
#include "app/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    // Before any thread starts: the full disks of the write tests are mounted for this process
    // alone.
    tw::test::OwnMountPoints();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication qt(argc, argv);
    tw::test::TestPlatform platform;
    Application = new TApplication(nullptr);
    int result = RUN_ALL_TESTS();
    delete Application;
    Application = nullptr;
    return result;
}
