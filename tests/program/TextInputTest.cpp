// Chinese text reaches the string field as a user types it (through an input method) or pastes
// it, and every input carries the name of its label for assistive technology.
#include "FormTest.h"
#include "Unit1.h"
#include "app/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TextInputTest : public FormTest {
protected:
    void SetUp() override {
        CreateShown();
        field_ = qobject_cast<QLineEdit *>(Form1->Edit1->Widget());
        ASSERT_NE(field_, nullptr);
        field_->setFocus();
        field_->selectAll();
    }
    QLineEdit *field_ = nullptr;
};

TEST_F(TextInputTest, TextCommittedByAnInputMethodBecomesBig5) {
    QInputMethodEvent preedit(QString::fromUtf8("zhong"), {});
    QApplication::sendEvent(field_, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("中文"));
    QApplication::sendEvent(field_, &commit);
    EXPECT_EQ(Form1->Edit1->Text(), "\xA4\xA4\xA4\xE5");
}

TEST_F(TextInputTest, PastedTextBecomesBig5AndWhatBig5CannotHoldBecomesAQuestionMark) {
    // 旋 is in code page 950; the emoji and ₩ are not.
    QApplication::clipboard()->setText(QString::fromUtf8("旋 \U0001F600₩"));
    QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Form1->Edit1->Text(), "\xB1\xDB ??");
}

TEST_F(TextInputTest, EveryInputIsNamedAfterItsLabel) {
    EXPECT_EQ(Form1->Edit1->Widget()->accessibleName().toStdString(), "String:");
    EXPECT_EQ(Form1->ComboBox1->Widget()->accessibleName().toStdString(), "Angle:");
    EXPECT_EQ(Form1->ColorBox1->Widget()->accessibleName().toStdString(), "Font Color");
    EXPECT_EQ(Form1->ColorBox2->Widget()->accessibleName().toStdString(), "Background Color");
    EXPECT_FALSE(Form1->Image1->Widget()->accessibleName().isEmpty());
    EXPECT_EQ(Form1->Button1->Widget()->accessibleName().toStdString(), "");
}

} // namespace
