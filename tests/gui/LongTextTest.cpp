// Long text in the string field: every way in is held to the field's length limit, a refused
// change leaves the field as it was and says why, text within the limit arrives whole, and the
// undo history does not grow without end.
#include "GuiTesting.h"
#include "InputRoads.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// The cast is unchecked, so Form1 must exist and its edit control must be built on a QLineEdit.
QLineEdit *Field() { return static_cast<QLineEdit *>(Form1->Edit1->Widget()); }

// Each character takes two bytes in the Text property, so these 100 add 200 bytes there but count
// as 100 towards the limit.
const QString Chinese100 = QString(100, QChar(0x4E2D)); // 中, A4 A4 in code page 950

// One key per character, as a keyboard layout for the script would send them.
void Type(const QString &text) {
    // This walks UTF-16 units, so a character outside the basic plane would be sent as two half
    // keys. The tests here type only characters of one unit.
    for (QChar c : text) {
        // With an unknown key code the line edit has only the event's text to go by. sendEvent
        // delivers at once, so each key is handled before the next is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Field(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Field(), &release);
    }
}

class LongTextTest : public FormTest, public ::testing::WithParamInterface<InputRoad> {
protected:
    TForm1 &ShownWithText(const AnsiString &text) {
        TForm1 &form = CreateShown();
        form.Edit1->Text = text;
        form.Edit1->SetFocus();
        // The cursor goes to the end with nothing selected, so that input is added. If it replaced
        // a selection, the length sums in the tests would not hold.
        Field()->end(false);
        return form;
    }
};

TEST_P(LongTextTest, AChangeBeyondTheLimitIsRefusedWholeWithAMessage) {
    // There is room for only half of the 100 characters: 4046 + 100 = 4146. Input cut to fit would
    // leave 4096 characters and fail the checks below.
    const AnsiString before(TEdit::MaxInputLength - 50, 'a');
    TForm1 &form = ShownWithText(before);
    GetParam().Put(Field(), Chinese100);
    QApplication::processEvents();
    EXPECT_TRUE(AnsiString(form.Edit1->Text) == before) << "nothing of the change is kept";
    EXPECT_TRUE(Field()->text() == QString(before.c_str())) << "and the field shows what Text holds";
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u);
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "The text is too long: this field holds at most 4096 characters, and the change would make it 4146.");
    EXPECT_EQ(RecordedBoxes().Shown()[0].Flags, 0x10u);

    // Without this the check for no boxes below would still find the first one.
    RecordedBoxes().Clear();
    GetParam().Put(Field(), QString(50, QChar(0x4E2D)));
    QApplication::processEvents();
    EXPECT_TRUE(RecordedBoxes().Shown().empty()) << "up to the limit is allowed";
    EXPECT_EQ(Field()->text().size(), TEdit::MaxInputLength);
    const AnsiString after = form.Edit1->Text;
    // Fifty characters of two bytes make 4046 + 100 = 4146 bytes, although the field holds exactly
    // 4096 characters. A limit on bytes would have refused them.
    EXPECT_EQ(after.size(), before.size() + 100);
    EXPECT_EQ(std::count(after.begin(), after.end(), '\xA4'), 100) << "all fifty characters arrived";
}

INSTANTIATE_TEST_SUITE_P(WaysIn, LongTextTest, ::testing::ValuesIn(InputRoads), RoadName);

// A refused change never reaches the line edit: what the user did before it can still be undone.
// (An assistive tool's edit sets the whole text anew, which leaves the line edit no history to
// keep, refused or not.)
const InputRoad RefusedRoads[] = {
    InputRoads[0], InputRoads[1], InputRoads[2], InputRoads[3], InputRoads[4],
    {"typed_key", [](QLineEdit *, const QString &text) { Type(text); }},
};

// A suite of its own, so that its test runs over RefusedRoads and the tests of LongTextTest do
// not.
class RefusedChangeTest : public LongTextTest {};

TEST_P(RefusedChangeTest, LeavesTheUndoHistoryAsItWas) {
    const AnsiString before(TEdit::MaxInputLength - 2, 'a');
    TForm1 &form = ShownWithText(before);
    // Typing fills the last two places, 4094 + 2 = 4096, and gives the line edit an undo step that
    // the refused change could wipe.
    Type("bc");
    ASSERT_EQ(Field()->text().size(), TEdit::MaxInputLength);
    GetParam().Put(Field(), QString(5, QChar(0x4E2D)));
    QApplication::processEvents();
    EXPECT_EQ(Field()->text(), QString(before.c_str()) + "bc") << "nothing of the change is kept";
    EXPECT_EQ(RecordedBoxes().Shown().size(), 1u);
    ASSERT_TRUE(Field()->isUndoAvailable()) << "the refused change wiped the undo history";
    QTest::keyClick(Field(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(AnsiString(form.Edit1->Text) == before) << "Ctrl+Z did not take back the typing before it";
}

INSTANTIATE_TEST_SUITE_P(WaysIn, RefusedChangeTest, ::testing::ValuesIn(RefusedRoads), RoadName);

class LongTextFieldTest : public FormTest {};

TEST_F(LongTextFieldTest, TheLimitCountsCharactersNotUtf16Units) {
    TForm1 &form = CreateShown();
    form.Edit1->SetFocus();
    // One character, but two UTF-16 units. The full text is therefore 8192 units long, and a limit
    // on QString::size() would refuse it.
    const QString emoji = QString::fromUtf8("😀");
    QString full;
    for (int i = 0; i < TEdit::MaxInputLength; ++i) full += emoji;
    input_roads::PasteWithKeys(Field(), Qt::Key_V, Qt::ControlModifier, full);
    QApplication::processEvents();
    EXPECT_TRUE(RecordedBoxes().Shown().empty()) << (RecordedBoxes().Shown().empty() ? "" : RecordedBoxes().Shown()[0].Text);
    EXPECT_EQ(Field()->text(), full) << "4096 emoji are 4096 characters";
    Type("x");
    QApplication::processEvents();
    EXPECT_EQ(Field()->text(), full);
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u);
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "The text is too long: this field holds at most 4096 characters, and the change would make it 4097.");
}

TEST_F(LongTextFieldTest, TheUndoHistoryHoldsAboutItsBudgetOfPastes) {
    CreateShown();
    Form1->Edit1->SetFocus();
    // Each paste over the whole field records what it removes and what it inserts: 8192
    // characters, so seven of them after the first stay within the budget.
    auto Full = [](int n) { return QString(TEdit::MaxInputLength, QChar('a' + n)); };
    input_roads::PasteWithKeys(Field(), Qt::Key_V, Qt::ControlModifier, Full(0));
    int pastes = 1;
    // The left side is what the history would hold after one more paste: 4096 for the first and
    // 8192 for each one over it. Seven of those make 61440 and still fit; an eighth would make
    // 69632, and the loop ends with pastes at 8.
    for (; TEdit::MaxInputLength + pastes * 2 * TEdit::MaxInputLength <= TEdit::UndoBudget; ++pastes) {
        Field()->selectAll();
        input_roads::PasteWithKeys(Field(), Qt::Key_V, Qt::ControlModifier, Full(pastes));
    }
    QApplication::processEvents();
    ASSERT_EQ(pastes, 8);
    ASSERT_TRUE(Field()->isUndoAvailable()) << "the history went before it held its budget";
    QTest::keyClick(Field(), Qt::Key_Z, Qt::ControlModifier);
    // The eighth paste is Full(7), so one undo must bring back Full(6), a field of the letter g.
    EXPECT_EQ(Field()->text(), Full(pastes - 2)) << "Ctrl+Z did not bring back the text before the last paste";
}

TEST_F(LongTextFieldTest, TypingStopsAtTheLimitWithOneMessage) {
    TForm1 &form = CreateShown();
    form.Edit1->Text = AnsiString(TEdit::MaxInputLength - 2, 'a');
    form.Edit1->SetFocus();
    Field()->end(false);
    // Two of the ten keys fit, 4094 + 2 = 4096. The other eight would each make it 4097, and all
    // are sent before the test runs the event loop.
    Type(QString(10, QChar(0x4E2D)));
    QApplication::processEvents();
    EXPECT_EQ(Field()->text().size(), TEdit::MaxInputLength);
    EXPECT_TRUE(AnsiString(form.Edit1->Text) == AnsiString(TEdit::MaxInputLength - 2, 'a') + "\xA4\xA4\xA4\xA4");
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u) << "one box, not one for every key";
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "The text is too long: this field holds at most 4096 characters, and the change would make it 4097.");
}

TEST_F(LongTextFieldTest, APasteThatReplacesTheWholeTextArrivesWhole) {
    TForm1 &form = CreateShown();
    form.Edit1->SetFocus();
    QString pasted;
    std::string big5;
    // Digits and two-byte characters take turns, so a lost or split character shows up. Doubled
    // after the loop, the text is 4096 characters and 6144 bytes.
    for (int i = 0; i < TEdit::MaxInputLength / 2; ++i) {
        pasted += i % 2 ? QChar(0x4E2D) : QChar('0' + i % 10);
        big5 += i % 2 ? std::string("\xA4\xA4") : std::string(1, char('0' + i % 10));
    }
    pasted += pasted;
    big5 += big5;
    // From the second round on the selection is itself 4096 characters long. Counting the paste
    // without taking that off would give 8192 and a refusal.
    for (int round = 0; round < 3; ++round) {
        Field()->selectAll();
        input_roads::PasteWithKeys(Field(), Qt::Key_V, Qt::ControlModifier, pasted);
    }
    EXPECT_EQ(Field()->text(), pasted);
    EXPECT_EQ(AnsiString(form.Edit1->Text), big5);
    EXPECT_TRUE(RecordedBoxes().Shown().empty());
}

TEST_F(LongTextFieldTest, TheProgramMaySetLongerTextButTheUserCannotGrowIt) {
    TForm1 &form = CreateShown();
    const AnsiString longText(100000, 'x');
    form.Edit1->Text = longText;
    EXPECT_EQ(AnsiString(form.Edit1->Text), longText) << "no limit on the program's own text";
    EXPECT_TRUE(RecordedBoxes().Shown().empty());
    form.Edit1->SetFocus();
    Field()->end(false);
    // 99999 is still far above the limit, so a change has to be judged by whether it grows the
    // text, not by the resulting length alone.
    QTest::keyClick(Field(), Qt::Key_Backspace);
    EXPECT_EQ(AnsiString(form.Edit1->Text).size(), 99999u) << "shortening it is allowed";
    QTest::keyClicks(Field(), "y");
    QApplication::processEvents();
    EXPECT_EQ(AnsiString(form.Edit1->Text).size(), 99999u) << "growing it is not";
    EXPECT_EQ(RecordedBoxes().Shown().size(), 1u);
}

TEST_F(LongTextFieldTest, TheUndoHistoryIsDroppedOnceItHoldsTooMuchAndTheCursorStays) {
    TForm1 &form = CreateShown();
    form.Edit1->SetFocus();
    Field()->selectAll();
    input_roads::PasteWithKeys(Field(), Qt::Key_V, Qt::ControlModifier, "abc");
    QApplication::processEvents();
    EXPECT_TRUE(Field()->isUndoAvailable()) << "a short history stays";
    const QString text(TEdit::MaxInputLength, 'q');
    // i counts the pastes made before this one, so the loop ends only when i replacements of 8192
    // characters come to more than the budget.
    for (int i = 0; i * 2 * TEdit::MaxInputLength <= TEdit::UndoBudget; ++i) {
        Field()->selectAll();
        input_roads::PasteWithKeys(Field(), Qt::Key_V, Qt::ControlModifier, text);
    }
    // Setting a line edit's text clears its history but also its selection. A selection made
    // before the events run shows whether dropping the history keeps it.
    Field()->setSelection(10, 5);
    QApplication::processEvents();
    EXPECT_FALSE(Field()->isUndoAvailable()) << "the history went";
    EXPECT_EQ(Field()->text(), text);
    EXPECT_EQ(Field()->selectionStart(), 10);
    EXPECT_EQ(Field()->selectedText().size(), 5);
    EXPECT_EQ(AnsiString(form.Edit1->Text), AnsiString(TEdit::MaxInputLength, 'q'));
}

} // namespace
