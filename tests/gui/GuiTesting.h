/*
 * Brings in the headers the gui tests share and defines a fixture around one global hook form,
 * whose static hooks a test sets before Create.
 */
#pragma once

#include "FormTest.h"
#include "HookForm.h"
#include "MessageBoxes.h"
#include "Printers.h"
#include "Unit1.h"
#include "app/Application.h"
#include "app/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

// Creates the hook form and frees it, and its hooks, after the test.
class HookFormTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The hooks are static and may capture a test's locals, so they are cleared before the
        // form goes.
        THookForm::StartHook = nullptr;
        THookForm::CreateHook = nullptr;
        THookForm::ClickHook = nullptr;
        delete HookForm1;
        HookForm1 = nullptr;
        RecordedBoxes().Clear();
    }

    THookForm &Create() {
        RecordedBoxes().Clear();
        Application->CreateForm(&HookForm1);
        return *HookForm1;
    }
};
