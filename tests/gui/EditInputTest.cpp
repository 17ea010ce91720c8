// Text that reaches the string field other than by single keys: committed by an input method or
// pasted from the clipboard. It arrives in Text as code page 950 bytes.
#include "GuiTesting.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

class EditInputTest : public FormTest {
protected:
    QLineEdit *Field() { return static_cast<QLineEdit *>(Form1->Edit1->Widget()); }
    void SelectAllOfTheField() {
        Form1->Edit1->SetFocus();
        Field()->selectAll();
    }
};

TEST_F(EditInputTest, TextCommittedByAnInputMethodArrivesAsBig5) {
    TForm1 &form = CreateShown();
    SelectAllOfTheField();
    QInputMethodEvent preedit(QString::fromUtf8("zhong"), {});
    QApplication::sendEvent(Field(), &preedit);
    EXPECT_EQ(AnsiString(form.Edit1->Text), "") << "the selection is replaced, and text still being composed is not text yet";
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("中文"));
    QApplication::sendEvent(Field(), &commit);
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xA4\xA4\xA4\xE5");

    QInputMethodEvent outside;
    outside.setCommitString(QString::fromUtf8("한"));
    QApplication::sendEvent(Field(), &outside);
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xA4\xA4\xA4\xE5?") << "hangul is not in code page 950";
}

TEST_F(EditInputTest, PastedTextArrivesAsBig5WithAQuestionMarkForWhatBig5CannotHold) {
    TForm1 &form = CreateShown();
    SelectAllOfTheField();
    QApplication::clipboard()->setText(QString::fromUtf8("旋 \U0001F600₩x"));
    QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xB1\xDB ??x") << "an emoji is one character: one '?'";
    EXPECT_EQ(Field()->text(), QString::fromUtf8("旋 \U0001F600₩x")) << "the field shows what was pasted";
}

} // namespace
