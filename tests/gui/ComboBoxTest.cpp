// The angle box and the colour boxes, driven with keys and clicks.
#include "GuiTesting.h"

#include "controls/qt/QtBridge.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLineEdit>

#include <functional>
#include <vector>

namespace {

// Opens the box's list and gives the index of the last row that shows whole, with the list
// scrolled to its top.
int LastVisibleRow(QComboBox *combo) {
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    // -2 cannot be mistaken for a row, so the callers' comparison with 7 fails when the list never
    // opens.
    if (!QTest::qWaitForWindowExposed(view->window())) return -2;
    view->scrollToTop();
    // Probes two pixels above the lower edge of the viewport. The row found there may be cut off
    // by that edge, so the next line tests its bottom: if row 8 is found but runs past the edge,
    // the result is 7.
    const int row = view->indexAt(QPoint(2, view->viewport()->height() - 2)).row();
    const bool complete = view->visualRect(view->model()->index(row, 0)).bottom() < view->viewport()->height();
    combo->hidePopup();
    return complete ? row : row - 1;
}

// The rows the list marks as selected, as assistive tools read them.
std::vector<int> MarkedRows(QComboBox *combo) {
    std::vector<int> rows;
    // Reads the view's own selection, not the combo's current index, so that a test notices when
    // the two drift apart.
    for (const QModelIndex &index : combo->view()->selectionModel()->selectedIndexes()) rows.push_back(index.row());
    return rows;
}
// The expected value for MarkedRows: Marked(4) is {4}, and Marked(-1) is an empty list, as an
// ItemIndex of -1 means that no entry is selected.
std::vector<int> Marked(int row) { return row < 0 ? std::vector<int>{} : std::vector<int>{row}; }

class AngleBoxTest : public FormTest {
protected:
    // Goes through the global Form1, so a test has to create the form before it calls this or the
    // helpers below.
    QComboBox *Combo() { return static_cast<QComboBox *>(Form1->ComboBox1->Widget()); }
    void Type(const char *text) { QTest::keyClicks(Combo(), text); }
    void ClearField() {
        // Selecting everything first lets a single Backspace empty the field whatever its length,
        // and by a key press, so the box handles it as a user's edit.
        Combo()->lineEdit()->selectAll();
        QTest::keyClick(Combo(), Qt::Key_Backspace);
    }
};

class AngleBoxCreationTest : public HookFormTest {};

TEST_F(AngleBoxCreationTest, TheLayoutLeavesNoEntrySelectedAndFormCreateSelectsTheFirst) {
    // Start values that neither check can accept, so the test fails if the hook does not run.
    int indexBefore = 99;
    AnsiString fieldBefore = "unread";
    // Set before Create, because the hook runs at the top of FormCreate, ahead of the line that
    // sets ItemIndex to 0. That moment shows what the layout alone left behind.
    THookForm::StartHook = [&](THookForm &form) {
        indexBefore = form.ComboBox1->ItemIndex;
        fieldBefore = form.ComboBox1->Text;
    };
    THookForm &form = Create();
    EXPECT_EQ(indexBefore, -1);
    EXPECT_EQ(fieldBefore, "");
    EXPECT_EQ(form.ComboBox1->ItemIndex, 0);
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "0");
}

TEST_F(AngleBoxTest, PickingAnEntryFromTheListSelectsIt) {
    TForm1 &form = CreateShown();
    EXPECT_EQ(LastVisibleRow(Combo()), 7) << "the open list shows 8 entries";
    Combo()->showPopup();
    QAbstractItemView *view = Combo()->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the view.
    const QRect item = view->visualRect(view->model()->index(4, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->window()->isVisible(); })) << "the list stays open";
    EXPECT_EQ(form.ComboBox1->ItemIndex, 4);
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "90");
    QTest::keyClick(Combo(), Qt::Key_Down);
    EXPECT_EQ(form.ComboBox1->ItemIndex, 5);
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "120");
}

TEST_F(AngleBoxTest, TypingCompletesToTheFirstEntryThatBeginsWithTheText) {
    TForm1 &form = CreateShown();
    form.ComboBox1->SetFocus();
    // List order decides between several matches: "1" begins 120, 135, 150 and 180 and takes 120
    // at index 5, while "13" passes over 120 and takes 135 at 6. "360" and "0" are already whole
    // entries.
    const struct {
        const char *Typed;
        const char *Shown;
        int Index;
    } cases[] = {{"4", "45", 2}, {"2", "210", 9}, {"27", "270", 12}, {"1", "120", 5}, {"13", "135", 6}, {"360", "360", 16},
                 {"0", "0", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        ClearField();
        Type(c.Typed);
        EXPECT_EQ(AnsiString(form.ComboBox1->Text), c.Shown);
        EXPECT_EQ(form.ComboBox1->ItemIndex, c.Index);
        // For "2" shown as "210" that is 3 - 1 = 2 selected characters; for "360" it is 0.
        EXPECT_EQ(Combo()->lineEdit()->selectedText().size(), qsizetype(std::strlen(c.Shown) - std::strlen(c.Typed)))
            << "the completed part stays selected, so typing on replaces it";
    }
}

TEST_F(AngleBoxTest, DeletingTheTextLeavesNoEntrySelected) {
    TForm1 &form = CreateShown();
    form.ComboBox1->SetFocus();
    ClearField();
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "");
    EXPECT_EQ(form.ComboBox1->ItemIndex, -1);

    Type("4");
    // An assertion, because Backspace removes only the completed "5" if completion took place;
    // otherwise it would take the typed "4".
    ASSERT_EQ(form.ComboBox1->ItemIndex, 2);
    QTest::keyClick(Combo(), Qt::Key_Backspace); // takes the completed "5" away
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "4") << "a deletion does not complete again";
    EXPECT_EQ(form.ComboBox1->ItemIndex, -1);
}

TEST_F(AngleBoxTest, TypedTextThatBeginsNoEntryIsNeverAdded) {
    TForm1 &form = CreateShown();
    form.ComboBox1->SetFocus();
    ClearField();
    // No angle begins with 7, so nothing is completed. Return is the key on which an editable
    // QComboBox by default inserts its text as a new item.
    Type("7");
    QTest::keyClick(Combo(), Qt::Key_Return);
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "7");
    EXPECT_EQ(form.ComboBox1->ItemIndex, -1);
    EXPECT_EQ(form.ComboBox1->Items->Count, 17);
    EXPECT_EQ(Combo()->count(), 17);
}

TEST_F(AngleBoxTest, SettingItemIndexShowsTheEntry) {
    TForm1 &form = Create();
    // 16 is the last of the 17 entries. -1 is accepted and empties the field, while 17 lies one
    // past the end and throws.
    form.ComboBox1->ItemIndex = 16;
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "360");
    form.ComboBox1->ItemIndex = -1;
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "");
    EXPECT_THROW(form.ComboBox1->ItemIndex = 17, Exception);
}

TEST_F(AngleBoxTest, TextByAnyRoadSelectsTheEntryItEqualsOrNone) {
    TForm1 &form = CreateShown();
    QLineEdit *field = Combo()->lineEdit();
    const struct {
        const char *Name;
        std::function<void(const QString &)> Put;
    } roads[] = {
        {"set as Text", [&](const QString &text) { form.ComboBox1->Text = tw::FromQString(text); }},
        {"assistive tool", [&](const QString &text) {
             QAccessibleEditableTextInterface *editable = QAccessible::queryAccessibleInterface(field)->editableTextInterface();
             editable->replaceText(0, int(field->text().size()), text);
         }},
        {"pasted", [&](const QString &text) {
             QApplication::clipboard()->setText(text);
             field->selectAll();
             QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
         }},
        {"input method", [&](const QString &text) {
             field->selectAll();
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(field, &commit);
         }},
    };
    // Two texts equal an entry and two do not; "100" looks like an angle but is not in the list,
    // so its index is -1.
    const struct {
        const char *Text;
        int Index;
    } texts[] = {{"180", 8}, {"100", -1}, {"x", -1}, {"360", 16}};
    form.ComboBox1->SetFocus();
    for (const auto &road : roads) {
        for (const auto &text : texts) {
            SCOPED_TRACE(std::string(road.Name) + " " + text.Text);
            // Starts from 90 at index 4, which none of the texts names, so neither a right index
            // nor -1 can be left over from the former round.
            form.ComboBox1->ItemIndex = 4;
            road.Put(QString::fromLatin1(text.Text));
            EXPECT_EQ(AnsiString(form.ComboBox1->Text), text.Text);
            EXPECT_EQ(form.ComboBox1->ItemIndex, text.Index);
            EXPECT_EQ(Combo()->currentIndex(), text.Index) << "the list's current row follows";
            EXPECT_EQ(MarkedRows(Combo()), Marked(text.Index));
        }
    }
}

TEST_F(AngleBoxTest, PickingTheCurrentRowAgainAfterEditingSelectsIt) {
    TForm1 &form = CreateShown();
    form.ComboBox1->SetFocus();
    form.ComboBox1->ItemIndex = 2;
    Combo()->lineEdit()->selectAll();
    Type("x");
    // Typing over "45" leaves no entry selected. Picking row 2, the one chosen before the edit,
    // must still restore both text and index.
    ASSERT_EQ(form.ComboBox1->ItemIndex, -1);
    Combo()->showPopup();
    QAbstractItemView *view = Combo()->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->window()->isVisible(); })) << "the list stays open";
    EXPECT_EQ(AnsiString(form.ComboBox1->Text), "45");
    EXPECT_EQ(form.ComboBox1->ItemIndex, 2);
}

TEST_F(AngleBoxTest, TheListMarksTheChosenEntryAtEveryChange) {
    // Walks through the different ways to change the choice: an arrow key, an emptied field, a
    // completion ("27" becomes 270 at row 12) and an assignment to ItemIndex.
    TForm1 &form = CreateShown();
    form.ComboBox1->SetFocus();
    EXPECT_EQ(MarkedRows(Combo()), Marked(0));
    QTest::keyClick(Combo(), Qt::Key_Down);
    EXPECT_EQ(MarkedRows(Combo()), Marked(1));
    ClearField();
    EXPECT_EQ(MarkedRows(Combo()), Marked(-1));
    Type("27");
    EXPECT_EQ(MarkedRows(Combo()), Marked(12));
    form.ComboBox1->ItemIndex = 16;
    EXPECT_EQ(MarkedRows(Combo()), Marked(16));
}

class ColorBoxTest : public FormTest {};

TEST_F(ColorBoxTest, TheListMarksTheChosenColourAtEveryChange) {
    TForm1 &form = CreateShown();
    auto *combo = static_cast<QComboBox *>(form.ColorBox2->Widget());
    EXPECT_EQ(MarkedRows(combo), Marked(15));
    form.ColorBox2->SetFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(MarkedRows(combo), Marked(14));
    QTest::keyClick(combo, Qt::Key_End);
    EXPECT_EQ(MarkedRows(combo), Marked(49));
    form.ColorBox2->Selected = clMoneyGreen;
    EXPECT_EQ(MarkedRows(combo), Marked(16));
}

TEST_F(ColorBoxTest, BothListsHoldTheFiftyNamedColoursOnceShown) {
    TForm1 &form = Create();
    // The list is not built before the form is shown, yet Selected has to answer before that, so
    // the colour is kept apart from the list.
    EXPECT_FALSE(form.ColorBox1->ListBuilt());
    EXPECT_EQ(form.ColorBox2->Selected, clWhite) << "remembered before the list exists";
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    for (TColorBox *box : {form.ColorBox1, form.ColorBox2}) {
        SCOPED_TRACE(box->GetName());
        auto *combo = static_cast<QComboBox *>(box->Widget());
        ASSERT_EQ(combo->count(), 50);
        EXPECT_EQ(box->Items->Count, 50);
        EXPECT_EQ(combo->itemText(0), "clBlack");
        EXPECT_EQ(combo->itemText(15), "clWhite");
        EXPECT_EQ(combo->itemText(49), "clWindowText");
        EXPECT_EQ(combo->findText("clNone"), -1);
        EXPECT_EQ(combo->findText("clDefault"), -1);
        EXPECT_FALSE(combo->isEditable());
        EXPECT_EQ(combo->view()->sizeHintForRow(0), 16);
        EXPECT_EQ(LastVisibleRow(combo), 7) << "the open list shows 8 entries";
        EXPECT_EQ(box->Colors[24], clBtnFace);
    }
    EXPECT_EQ(form.ColorBox1->ItemIndex, 0);
    EXPECT_EQ(form.ColorBox2->ItemIndex, 15);
    EXPECT_EQ(static_cast<QComboBox *>(form.ColorBox2->Widget())->currentText(), "clWhite");
}

TEST_F(ColorBoxTest, ASelectionMadeBeforeTheListExistsIsSelectedWhenShown) {
    TForm1 &form = Create();
    // No row exists yet to select, so the box has to keep the colour and find its row, 16, once
    // the list is built.
    form.ColorBox1->Selected = clMoneyGreen;
    ASSERT_FALSE(form.ColorBox1->ListBuilt());
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    EXPECT_EQ(form.ColorBox1->ItemIndex, 16);
    EXPECT_EQ(form.ColorBox1->Selected, clMoneyGreen);
    form.ColorBox1->Selected = clNone;
    EXPECT_EQ(form.ColorBox1->Selected, clMoneyGreen) << "a colour the list does not hold changes nothing";
}

TEST_F(ColorBoxTest, TypingTheBeginningOfAnIdentifierSelectsIt) {
    TForm1 &form = CreateShown();
    form.ColorBox1->SetFocus();
    // Of the names that begin with "clW", clWhite at row 15 comes before clWindowText at 49.
    QTest::keyClicks(form.ColorBox1->Widget(), "clW");
    EXPECT_EQ(form.ColorBox1->Selected, clWhite);
    // Typing after a pause starts a new search: the pause is what is tested.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // "clBtn" also begins clBtnFace at row 24, so the final S is what leads on to clBtnShadow.
    QTest::keyClicks(form.ColorBox1->Widget(), "clBtnS");
    EXPECT_EQ(form.ColorBox1->Selected, clBtnShadow);
    QTest::keyClick(form.ColorBox1->Widget(), Qt::Key_Delete);
    QTest::keyClick(form.ColorBox1->Widget(), Qt::Key_Backspace);
    EXPECT_EQ(form.ColorBox1->Selected, clBtnShadow) << "the selection cannot be cleared";
}

} // namespace
