#pragma once

#include "TestForm.h"
#include "app/Application.h"
#include "app/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

// What a message box would have shown.
struct ShownBox {
    AnsiString Text;
    AnsiString Caption;
    UINT Flags;
};

// Every box since the last Clear; the test main routes every message box here, so no test can
// hang on a modal box.
std::vector<ShownBox> &ShownBoxes();

// Creates the test form through the application and frees it after the test.
class FormTest : public ::testing::Test {
protected:
    void TearDown() override {
        TTestForm::StartHook = nullptr;
        TTestForm::CreateHook = nullptr;
        TTestForm::ClickHook = nullptr;
        delete TestForm1;
        TestForm1 = nullptr;
        ShownBoxes().clear();
    }

    TTestForm &Create() {
        ShownBoxes().clear();
        Application->CreateForm(&TestForm1);
        return *TestForm1;
    }

    // Shows the form and waits until it is on screen and active.
    TTestForm &CreateShown() {
        TTestForm &form = Create();
        form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
        return form;
    }

    // The name of the control that has the focus, or "" when none has it.
    static std::string FocusedName(const TTestForm &form) {
        std::string name;
        for (TWinControl *c : form.TabCycle())
            if (c->Focused()) name = c->GetName();
        return name;
    }
};
