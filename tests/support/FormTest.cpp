/*
 * Makes, shows and frees the form held in the global Form1, and resets the shared box recorder
 * around each test.
 */
#include "FormTest.h"

#include "app/Application.h"
#include "win32/WinUser.h"

#include <QTest>

void FormTest::TearDown() {
    // The form goes before the platform context it was made in.
    FreeForm();
    platform_.reset();
    Boxes().Clear();
    // The recorder outlives the test, so a changed answer would reach the next one.
    Boxes().AnswerQuestionsWith(IDNO);
}

TForm1 &FormTest::Create() {
    Boxes().Clear();
    Application->CreateForm(&Form1);
    return *Form1;
}

TForm1 &FormTest::CreateShown() {
    TForm1 &form = Create();
    form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    return form;
}

void FormTest::FreeForm() {
    delete Form1;
    Form1 = nullptr;
}

std::string FormTest::FocusedName(const TForm &form) {
    std::string name;
    for (TWinControl *c : form.TabCycle())
        if (c->Focused()) name = c->GetName();
    return name;
}
