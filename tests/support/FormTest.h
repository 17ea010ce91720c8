#pragma once

// A test of the program's main window with real widgets on Qt's offscreen platform: the window
// made through the application from its own layout, as WinMain makes it, in the platform context
// of the test's own when it asks for one, its message boxes recorded, and everything freed after
// the test.
#include "MessageBoxes.h"
#include "TestPlatform.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class FormTest : public ::testing::Test {
protected:
    void TearDown() override;

    // The test's own platform context, with changes to the test settings (TestPlatform), for the
    // windows made after; made again when a test asks for another, once no window of the old one
    // is left.
    template <class Change>
    void Platform(Change change) {
        FreeForm();
        platform_.reset();
        platform_.emplace(std::move(change));
    }

    TForm1 &Create();
    // Shows the form and waits until it is on screen and active.
    TForm1 &CreateShown();
    void FreeForm();

    // The boxes the window showed, and the answer to its questions.
    MessageBoxes &Boxes() { return RecordedBoxes(); }
    // The name of the control that has the focus, or "" when none has it.
    static std::string FocusedName(const TForm &form);

private:
    std::optional<tw::test::TestPlatform> platform_;
};
