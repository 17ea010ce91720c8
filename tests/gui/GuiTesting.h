#pragma once

#include "HookForm.h"
#include "Printers.h"
#include "Unit1.h"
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

// Creates the program's main window through the application, from its own layout, and frees it
// after the test.
class FormTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        ShownBoxes().clear();
    }

    TForm1 &Create() {
        ShownBoxes().clear();
        Application->CreateForm(&Form1);
        return *Form1;
    }

    // Shows the form and waits until it is on screen and active.
    TForm1 &CreateShown() {
        TForm1 &form = Create();
        form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
        return form;
    }

    // The name of the control that has the focus, or "" when none has it.
    static std::string FocusedName(const TForm &form) {
        std::string name;
        for (TWinControl *c : form.TabCycle())
            if (c->Focused()) name = c->GetName();
        return name;
    }
};

// Creates the hook form and frees it, and its hooks, after the test.
class HookFormTest : public ::testing::Test {
protected:
    void TearDown() override {
        THookForm::StartHook = nullptr;
        THookForm::CreateHook = nullptr;
        THookForm::ClickHook = nullptr;
        delete HookForm1;
        HookForm1 = nullptr;
        ShownBoxes().clear();
    }

    THookForm &Create() {
        ShownBoxes().clear();
        Application->CreateForm(&HookForm1);
        return *HookForm1;
    }
};
