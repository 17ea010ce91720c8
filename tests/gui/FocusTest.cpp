// Keyboard focus: the first focus, the tab cycle, and which key presses which button.
#include "GuiTesting.h"
#include "PixelProbe.h"

#include <QLineEdit>

namespace {

class FocusTest : public FormTest {
protected:
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to whichever widget holds the focus at that moment, so successive presses
        // follow the focus. ASSERT_NE leaves only this helper when nothing has the focus; the test
        // itself goes on.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
};

TEST_F(FocusTest, TheFirstActivationFocusesTheButton) {
    TForm1 &form = CreateShown();
    EXPECT_EQ(FocusedName(form), "Button1");
}

TEST_F(FocusTest, TabFollowsTabOrderInsideEachParentAndGoesRound) {
    TForm1 &form = CreateShown();
    // Starts at Button1, which has the first focus. Five presses come back to it and the sixth
    // wraps round to ColorBox1, where the backward list then begins.
    const std::vector<std::string> forward = {"ColorBox1", "Edit1", "ComboBox1", "ColorBox2", "Button1", "ColorBox1"};
    for (const std::string &expected : forward) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(form), expected);
    }
    const std::vector<std::string> backward = {"Button1", "ColorBox2", "ComboBox1", "Edit1", "ColorBox1"};
    for (const std::string &expected : backward) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedName(form), expected);
    }
}

TEST_F(FocusTest, TabIntoTheEditSelectsItsWholeText) {
    TForm1 &form = CreateShown();
    // From Button1 the first Tab reaches ColorBox1 and the second Edit1.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedName(form), "Edit1");
    auto *edit = static_cast<QLineEdit *>(form.Edit1->Widget());
    EXPECT_EQ(edit->selectedText(), QString::fromUtf8("旋轉字串"));
}

TEST_F(FocusTest, EnterPressesTheButtonOnlyWhileItHasTheFocus) {
    TForm1 &form = CreateShown();
    // Each press draws at the angle then chosen, so the picture tells which keys pressed "Rotate".
    auto shows = [&](int angle) { return ShowsPress(PictureOf(*form.Image1->Picture), {angle, clBlack, clWhite}); };
    ASSERT_EQ(FocusedName(form), "Button1");
    Press(Qt::Key_Return);
    EXPECT_TRUE(shows(0)) << "Enter right after the window opens presses Rotate";
    form.ComboBox1->ItemIndex = 2; // 45
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(shows(45));
    form.ComboBox1->ItemIndex = 4; // 90
    Press(Qt::Key_Space);
    EXPECT_TRUE(shows(90));

    // The angle moves on to 180 while the picture still shows 90. If one of the next three keys
    // pressed the button, the picture would change to 180 and the last check would fail.
    form.ComboBox1->ItemIndex = 8; // 180
    form.Edit1->SetFocus();
    ASSERT_EQ(FocusedName(form), "Edit1");
    Press(Qt::Key_Return);
    Press(Qt::Key_Escape);
    form.ColorBox2->SetFocus();
    Press(Qt::Key_Return);
    EXPECT_TRUE(shows(90)) << "no default button, no cancel button";
}

TEST_F(FocusTest, ControlsThatTakeNoFocusAreSkipped) {
    TForm1 &form = CreateShown();
    std::vector<std::string> cycle;
    for (TWinControl *c : form.TabCycle()) cycle.push_back(c->GetName());
    EXPECT_EQ(cycle, (std::vector<std::string>{"Button1", "ColorBox1", "Edit1", "ComboBox1", "ColorBox2"}));
    // One control is disabled and one hidden, to show that either state takes a control out of the
    // cycle without disturbing the order of the rest.
    form.Edit1->Enabled = false;
    form.ColorBox2->Visible = false;
    cycle.clear();
    for (TWinControl *c : form.TabCycle()) cycle.push_back(c->GetName());
    EXPECT_EQ(cycle, (std::vector<std::string>{"Button1", "ColorBox1", "ComboBox1"}));
}

} // namespace
