// The application object: its title, the error reports of the handler guard, form creation, and
// the message loop from Run to the close of the main form.
#include "GuiTesting.h"

#include "app/ApplicationTitle.h"
#include "graphics/TColor.h"
#include "win32/CodePage.h"
#include "win32/WinUser.h"

#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {

// The title is what follows the last slash, cut at its first dot, with all but the first character
// in lower case. "/opt/tilt.writer/TiltWriter.tar.gz" gives "Tiltwriter": the dot in the directory
// does not count, and ".tar.gz" goes as a whole. A name that starts with a dot leaves nothing.
TEST(ApplicationTitleTest, FollowsTheExecutablesFileName) {
    const struct {
        const char *Path;
        const char *Title;
    } cases[] = {
        {"/usr/bin/Tiltwriter", "Tiltwriter"},
        {"Tiltwriter.exe", "Tiltwriter"},
        {"TILTWRITER.EXE", "Tiltwriter"},
        {"/opt/tilt.writer/TiltWriter.tar.gz", "Tiltwriter"},
        {"a.b.c", "a"},
        {"./x", "x"},
        {"/home/user/.hidden", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(tw::ApplicationTitle(c.Path), c.Title) << c.Path;
    // Outside ASCII the letters are lower-cased as Unicode and then held in the ANSI code page.
    EXPECT_EQ(tw::ApplicationTitle("/usr/bin/\xCE\xA3\xCE\xA3.exe"), WideToAnsi(u"\u03A3\u03C3"));
}

TEST(ApplicationTest, TheTitleOfTheTestProgramComesFromItsFileName) {
    EXPECT_EQ(AnsiString(Application->Title), "tiltwriter_gui_tests") << "the first character is kept as it is";
}

TEST(ApplicationTest, TheIconComesFromTheIconResource) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The pixel has blue alone, so red and blue swapped in decoding would show, and its neighbour
    // of another colour shows that the columns are in order.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0x80));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0xFF, 0xFF, 0xFF));
}

class GuardTest : public HookFormTest {
protected:
    // Goes through HookForm1, so Create must have run first. The press is a mouse event, so the
    // handler runs inside the guard as it does for a user.
    void ClickButton() { QTest::mouseClick(HookForm1->Button1->Widget(), Qt::LeftButton); }
};

TEST_F(GuardTest, AnAbortShowsNothingAndAnExceptionShowsOneErrorBox) {
    Create();
    // The hook is a static member, so it is set on the class and gets the clicked form as its
    // argument.
    THookForm::ClickHook = [](THookForm &) { Abort(); };
    ClickButton();
    EXPECT_TRUE(RecordedBoxes().Shown().empty());

    THookForm::ClickHook = [](THookForm &) { throw EConvertError("'x' is not a valid integer value"); };
    ClickButton();
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u);
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "'x' is not a valid integer value");
    EXPECT_EQ(RecordedBoxes().Shown()[0].Caption, AnsiString(Application->Title));
    // 0x10 is MB_ICONERROR; MB_OK adds nothing, being 0.
    EXPECT_EQ(RecordedBoxes().Shown()[0].Flags, 0x10u);
    // Both clicks are counted although both handlers threw, because the form counts a click before
    // it calls the hook.
    EXPECT_EQ(HookForm1->Clicks, 2);
}

TEST_F(GuardTest, ErrorsOutsideTheExceptionFamilyGetThePlatformsOwnBox) {
    Create();
    // A standard exception has its what() put on a second line. The thrown int below has no text
    // to give, so its box holds the first line alone.
    THookForm::ClickHook = [](THookForm &) { throw std::runtime_error("disk on fire"); };
    ClickButton();
    THookForm::ClickHook = [](THookForm &) { throw 42; };
    ClickButton();
    ASSERT_EQ(RecordedBoxes().Shown().size(), 2u);
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "An unexpected error occurred.\ndisk on fire");
    EXPECT_EQ(RecordedBoxes().Shown()[1].Text, "An unexpected error occurred.");
    for (const ShownBox &box : RecordedBoxes().Shown()) EXPECT_EQ(box.Flags, 0x10u);
}

TEST_F(GuardTest, TheLoopGoesOnAfterAnErrorAndEndsWhenTheMainFormCloses) {
    THookForm &form = Create();
    // Needed before Run, which returns at once without a main form; the timers below would then
    // never fire inside it.
    ASSERT_EQ(Application->MainForm, &form);
    THookForm::ClickHook = [](THookForm &f) {
        if (f.Clicks == 1) throw Exception("first press fails");
    };
    // The steps are queued beforehand because Run blocks until the form closes. The rising delays
    // keep their order: the failing click, the good click, the close.
    QTimer::singleShot(0, [] { QTest::mouseClick(HookForm1->Button1->Widget(), Qt::LeftButton); });
    QTimer::singleShot(20, [] { QTest::mouseClick(HookForm1->Button1->Widget(), Qt::LeftButton); });
    QTimer::singleShot(40, [] { HookForm1->Widget()->close(); });
    Application->Run(); // returns only through the close of the main form
    EXPECT_EQ(form.Clicks, 2);
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u);
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "first press fails");
    EXPECT_FALSE(form.Widget()->isVisible());
}

TEST_F(GuardTest, AnErrorInFormCreateIsReportedAndTheFormIsStillMade) {
    THookForm *seen = nullptr;
    // Set before Create, because the creation event runs inside it.
    THookForm::StartHook = [&](THookForm &form) {
        seen = HookForm1;
        form.Button1->Caption = "Failing"; // the steps before the failure stay done
        throw EOutOfResources("Out of system resources");
    };
    THookForm &form = Create();
    EXPECT_EQ(seen, &form) << "the pointer is set before the creation event runs";
    EXPECT_EQ(HookForm1, &form);
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u);
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "Out of system resources");
    EXPECT_EQ(form.Button1->Caption, "Failing");
    EXPECT_EQ(form.ComboBox1->ItemIndex, -1) << "the steps after the failure do not run";
    EXPECT_EQ(Application->MainForm, &form);
}

// Dropped text that cannot be made: the allocation fails deep inside the line edit's own handling
// of the drop, in the toolkit's code, as a memory shortage would.
class FailingText : public QMimeData {
public:
    QStringList formats() const override { return {"text/plain"}; }
    // Claiming plain text makes the line edit accept the drag. The failure comes only later, when
    // it fetches the data.
    bool hasFormat(const QString &format) const override { return format == "text/plain"; }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override { throw std::bad_alloc(); }
};

// sendEvent delivers at once, so both events have been fully handled when this returns. The enter
// event comes first, as in a real drag, and the point lies inside the widget, 2 pixels from its
// right edge at half height.
void Drop(QWidget *target, const QMimeData &data) {
    const QPoint at(target->width() - 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

class ToolkitErrorTest : public FormTest {};

TEST_F(ToolkitErrorTest, AnAllocationFailureInsideAWidgetIsReportedAfterTheEventAndTheLoopGoesOn) {
    TForm1 &form = CreateShown();
    form.Edit1->Text = "abc";
    form.Edit1->SetFocus();
    auto *edit = static_cast<QLineEdit *>(form.Edit1->Widget());
    // The box counts are noted inside the timer and compared after Run, when the loop has ended.
    std::vector<size_t> boxesRightAfterTheDrop;
    FailingText failing;
    QTimer::singleShot(0, [&] {
        Drop(edit, failing);
        boxesRightAfterTheDrop.push_back(RecordedBoxes().Shown().size());
        Drop(edit, failing); // fails again before the box shows
        boxesRightAfterTheDrop.push_back(RecordedBoxes().Shown().size());
    });
    // Late enough for the box of the failed drops to have come and gone. The cursor is put at the
    // end first, so that "de" follows "abc" wherever the drop left it.
    QTimer::singleShot(50, [&] {
        edit->end(false);
        QTest::keyClicks(edit, "de");
    });
    QTimer::singleShot(100, [&] { form.Widget()->close(); });
    Application->Run(); // returns only through the close of the main form

    EXPECT_EQ(boxesRightAfterTheDrop, (std::vector<size_t>{0, 0})) << "the box waits until the event has unwound";
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u) << "one box for one failure, not one per event";
    // The shortage is told in fixed words, not with the what() of std::bad_alloc, which differs
    // between standard libraries.
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "An unexpected error occurred.\nThere is not enough memory.");
    EXPECT_EQ(RecordedBoxes().Shown()[0].Flags, 0x10u);
    EXPECT_EQ(AnsiString(form.Edit1->Text), "abcde") << "the field kept its text and took the keys after the failure";
    EXPECT_EQ(edit->text(), "abcde");
}

TEST(StartupErrorTest, AForeignErrorEscapingStartUpBecomesAnExceptionWithItsReason) {
    // Initialize calls InitProc. No box is shown at this stage: the foreign error is turned into
    // an Exception for the caller to catch.
    Application->InitProc = [] { throw std::bad_alloc(); };
    try {
        Application->Initialize();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, "An unexpected error occurred.\nThere is not enough memory.");
    }
    Application->InitProc = [] { throw 42; };
    try {
        Application->Initialize();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message, "An unexpected error occurred.") << "never an empty box";
    }
    // Application outlives this test, so the hook must not stay set for a later Initialize.
    Application->InitProc = nullptr;
}

TEST(ShowExceptionTest, ShowsTheMessageWithTheTitleAndTheStopIcon) {
    // The recorder is shared and this test has no fixture to empty it, so it is cleared before and
    // after.
    RecordedBoxes().Clear();
    const Exception empty("");
    Application->ShowException(&empty);
    ASSERT_EQ(RecordedBoxes().Shown().size(), 1u);
    EXPECT_EQ(RecordedBoxes().Shown()[0].Text, "An unexpected error occurred.") << "an error without a message still says something";
    EXPECT_EQ(RecordedBoxes().Shown()[0].Caption, AnsiString(Application->Title));
    EXPECT_EQ(RecordedBoxes().Shown()[0].Flags, UINT(MB_OK | MB_ICONERROR));
    RecordedBoxes().Clear();
}

TEST(RunTest, WithoutAMainFormRunReturnsAtOnce) {
    // Holds only if earlier tests have freed their forms, and it has to be checked first: with a
    // main form, Run would wait for its close.
    ASSERT_EQ(Application->MainForm, nullptr);
    Application->Run();
}

TEST(RunTest, AQuitPostedBeforeRunEndsIt) {
    // The quit message waits in the queue while the form is made, and Run finds it there. Nothing
    // else in this test would end the loop.
    PostQuitMessage(0);
    TForm1 *form = nullptr;
    Application->CreateForm(&form);
    Application->Run();
    EXPECT_TRUE(form->Widget()->isVisible()) << "Run showed the main form before it took the quit message";
    delete form;
    EXPECT_EQ(Application->MainForm, nullptr) << "a freed main form leaves the application";
}

class EditTest : public FormTest {};

TEST_F(EditTest, ComposedAndPastedTextReachesTextInTheAnsiCodePage) {
    TForm1 &form = CreateShown();
    form.Edit1->Text = "";
    form.Edit1->SetFocus();
    // A commit string arrives as an input method sends it, without key events. Each of the two
    // characters becomes two bytes: B1 DB and C2 E0.
    QInputMethodEvent compose;
    compose.setCommitString(QString::fromUtf8("旋轉"));
    QApplication::sendEvent(form.Edit1->Widget(), &compose);
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xB1\xDB\xC2\xE0");

    QTest::keyClicks(form.Edit1->Widget(), "ab");
    // The literal is split because a hex escape takes in every hex digit after it, and "a" and "b"
    // are hex digits.
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xB1\xDB\xC2\xE0" "ab");

    QInputMethodEvent other;
    other.setCommitString(QString::fromUtf8("\xC3\xA9")); // é: not in code page 950
    QApplication::sendEvent(form.Edit1->Widget(), &other);
    // A character with no place in the code page becomes one "?", and the text around it stays.
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xB1\xDB\xC2\xE0" "ab?");

    QApplication::clipboard()->setText(QString::fromUtf8("字串"));
    QTest::keyClick(form.Edit1->Widget(), Qt::Key_V, Qt::ControlModifier);
    // The second byte of the first pasted character is 0x72, an ASCII "r" by itself, so this text
    // cannot be examined byte by byte.
    EXPECT_EQ(AnsiString(form.Edit1->Text), "\xB1\xDB\xC2\xE0" "ab?\xA6\x72\xA6\xEA");
}

class SystemColorTest : public FormTest {};

TEST_F(SystemColorTest, ControlsShowTheResolvedSystemColours) {
    TForm1 &form = Create();
    EXPECT_EQ(form.Widget()->palette().color(QPalette::Window).rgb() & 0xFFFFFF,
              QColor(GetSysColor(COLOR_BTNFACE) & 0xFF, (GetSysColor(COLOR_BTNFACE) >> 8) & 0xFF, GetSysColor(COLOR_BTNFACE) >> 16).rgb() & 0xFFFFFF);
    // COLORREF keeps red in the lowest byte and blue in the third, the reverse of QRgb, so the
    // channels are moved one by one.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), [] {
        const QColor c = QApplication::palette().color(QPalette::Base);
        return COLORREF(c.red() | (c.green() << 8) | (c.blue() << 16));
    }()) << "the table follows the desktop's palette";
    QPalette palette = QApplication::palette();
    // The palette belongs to the whole program. It is put back at the end, which a failed EXPECT
    // does not skip.
    const QPalette saved = palette;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(palette);
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, which makes 0x1E140A.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), COLORREF(10 | (20 << 8) | (30 << 16)));
    // The form was made before the palette changed, so its colour has to be resolved anew, not
    // kept from its creation.
    EXPECT_EQ(form.Widget()->palette().color(QPalette::Window), QColor(10, 20, 30)) << "and the forms follow the table";
    QApplication::setPalette(saved);
}

} // namespace
