// The picture leaving the program's window: its context menu, the clipboard, the saved file and
// the keys, with the real file dialog driven as a user drives it.
#include "FormTest.h"
#include "Press.h"
#include "ShownPixels.h"
#include "TestControls.h"
#include "TestPlatform.h"
#include "Unit1.h"
#include "WriteFaults.h"
#include "app/Application.h"
#include "app/qt/ToolkitTranslation.h"
#include "controls/HandlerGuard.h"
#include "controls/qt/PictureExport.h"
#include "controls/qt/QtBridge.h"
#include "graphics/PictureFile.h"
#include "runtime/Translation.h"
#include "win32/WinUser.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FilesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// A file that stands for an earlier save, holding "the old picture".
bool WriteOldFile(const QString &path) {
    QFile old(path);
    return old.open(QIODevice::WriteOnly) && old.write("the old picture") == 15;
}

QByteArray Bytes(const std::vector<unsigned char> &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// Types a file name into the file dialog's name field, as a user does, and takes it.
void TypeFileName(QFileDialog &dialog, const QString &file) {
    QLineEdit *name = dialog.findChild<QLineEdit *>("fileNameEdit");
    if (name == nullptr) {
        ADD_FAILURE() << "the file dialog has no name field";
        dialog.reject();
        return;
    }
    name->setText(file);
    static_cast<QDialog &>(dialog).accept();
}

// Runs the action on the first popup or modal dialog of type T that opens, from inside its own
// event loop; if none opens within a few seconds the test fails instead of hanging. Every timer
// still waiting at the end of a test is stopped with it.
std::vector<std::unique_ptr<QTimer>> &Waiting() {
    static std::vector<std::unique_ptr<QTimer>> timers;
    return timers;
}

template <class T>
void WhenOpen(std::function<void(T &)> action) {
    auto timer = std::make_unique<QTimer>();
    QTimer *t = timer.get();
    auto tries = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, tries, action] {
        QWidget *open = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (T *found = qobject_cast<T *>(open)) {
            t->stop();
            action(*found);
        } else if (++*tries > 200) {
            t->stop();
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " opened";
        }
    });
    t->start(20);
    Waiting().push_back(std::move(timer));
}

class PictureExportTest : public FormTest {
protected:
    void SetUp() override {
        CreateShown();
        QGuiApplication::clipboard()->clear();
        // A dialog that no step of the test expects would wait for ever: after a few seconds it
        // is closed, and the test fails.
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            QWidget *open = QApplication::activeModalWidget();
            if (open != nullptr && open == lastOpen_ && ++openTicks_ > 50) {
                ADD_FAILURE() << "a " << open->metaObject()->className() << " stayed open";
                open->close();
            }
            if (open != lastOpen_) openTicks_ = 0;
            lastOpen_ = open;
        });
        watchdog_.start(100);
    }
    void TearDown() override {
        watchdog_.stop();
        for (const auto &timer : Waiting()) EXPECT_FALSE(timer->isActive()) << "a dialog the test waited for never opened";
        Waiting().clear();
        FormTest::TearDown();
    }

    // A key pressed in the window, once it is the active one again (a dialog closed a moment ago
    // hands the activation back on its own time).
    void Key(QWidget *focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        Form1->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Widget()));
        focus->setFocus();
        QTest::keyClick(focus, key, modifiers);
    }

    // A press of Rotate at the angle list's entry, with the two colours.
    void PressAt(int angleIndex, TColor color, TColor background, const QString &text = QString::fromUtf8("旋轉字串")) {
        static_cast<QLineEdit *>(Form1->Edit1->Widget())->setText(text);
        Form1->ComboBox1->ItemIndex = angleIndex;
        Form1->ColorBox1->Selected = color;
        Form1->ColorBox2->Selected = background;
        QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
    }
    const TBitmap &Surface() const { return *Form1->Image1->Picture; }
    QWidget *ImageWidget() const { return Form1->Image1->Widget(); }

    // Opens the drawing area's context menu, as a right click does, and picks the entry.
    void PickFromMenu(const QString &entry) {
        WhenOpen<QMenu>([entry](QMenu &menu) {
            for (QAction *action : menu.actions())
                if (action->text() == entry) {
                    menu.setActiveAction(action);
                    QTest::keyClick(&menu, Qt::Key_Return);
                    return;
                }
            ADD_FAILURE() << "no entry " << entry.toStdString();
            menu.close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 200), ImageWidget()->mapToGlobal(QPoint(200, 200)));
        QApplication::sendEvent(ImageWidget(), &event);
    }

    // Saves through Ctrl+S, naming the file in the dialog; the name the dialog proposed first.
    QString SaveWithKeys(const QString &file, QWidget *focus = nullptr) {
        auto proposed = std::make_shared<QString>();
        WhenOpen<QFileDialog>([file, proposed](QFileDialog &dialog) {
            *proposed = dialog.selectedFiles().value(0);
            TypeFileName(dialog, file);
        });
        Key(focus != nullptr ? focus : Form1->Button1->Widget(), Qt::Key_S, Qt::ControlModifier);
        return *proposed;
    }

    QTimer watchdog_;
    QWidget *lastOpen_ = nullptr;
    int openTicks_ = 0;
};

TEST_F(PictureExportTest, TheDrawingAreaHasAContextMenuWithCopyAndSave) {
    auto entries = std::make_shared<QStringList>();
    WhenOpen<QMenu>([entries](QMenu &menu) {
        for (QAction *action : menu.actions())
            *entries << action->text() + " | " + action->shortcut().toString() + (action->isEnabled() ? "" : " (disabled)");
        menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), ImageWidget()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(ImageWidget(), &event);
    EXPECT_EQ(*entries, QStringList({"Copy Picture | Ctrl+Shift+C", QString::fromUtf8("Save Picture As… | Ctrl+S")}));
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(PictureExportTest, CopyPutsTheSurfaceOnTheClipboardAsPngAndAsAnImage) {
    PressAt(2, clRed, clNavy);
    PickFromMenu("Copy Picture");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat("image/png"));
    const QImage png = QImage::fromData(data->data("image/png"), "PNG");
    ASSERT_EQ(png.size(), QSize(413, 413));
    EXPECT_EQ(DifferingShownPixels(png, 0, 0, Surface()), 0);
    EXPECT_EQ(DifferingShownPixels(png, 0, 0, *ExpectedPress(DefaultString, 45, clRed, clNavy)), 0)
        << "not the picture a press at 45 degrees draws";
    EXPECT_EQ(png.text("String"), QString::fromUtf8("旋轉字串"));
    EXPECT_EQ(png.text("Angle"), "45");
    EXPECT_EQ(png.text("Font Color"), "clRed");
    EXPECT_EQ(png.text("Background Color"), "clNavy");
    ASSERT_TRUE(data->hasImage());
    EXPECT_EQ(DifferingShownPixels(qvariant_cast<QImage>(data->imageData()), 0, 0, Surface()), 0);
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(PictureExportTest, TheTextFieldsKeepCtrlCAndCtrlShiftCCopiesThePicture) {
    PressAt(1, clBlack, clWhite);
    QLineEdit *edit = static_cast<QLineEdit *>(Form1->Edit1->Widget());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("旋轉字串"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png")) << "Ctrl+C in the string field copied the picture";

    for (QWidget *focus : {static_cast<QWidget *>(edit), Form1->ComboBox1->Widget(), Form1->ColorBox2->Widget(), Form1->Button1->Widget()}) {
        SCOPED_TRACE(focus->metaObject()->className());
        QGuiApplication::clipboard()->clear();
        Key(focus, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage png = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG");
        EXPECT_EQ(DifferingShownPixels(png, 0, 0, Surface()), 0);
    }
    EXPECT_EQ(edit->text(), QString::fromUtf8("旋轉字串")) << "the keys changed the string";
}

TEST_F(PictureExportTest, SaveWritesThePngOfTheSurfaceUnderTheNameItProposes) {
    PressAt(15, clYellow, clGreen, QString::fromUtf8("a/b: 旋轉?"));
    QTemporaryDir folder;
    const QString file = folder.filePath("saved.png");
    const QString proposed = SaveWithKeys(file, Form1->Edit1->Widget());
    EXPECT_EQ(QFileInfo(proposed).fileName(), QString::fromUtf8("a_b_ 旋轉_-330.png"));
    const QByteArray saved = ReadFile(file);
    const QImage image = QImage::fromData(saved, "PNG");
    ASSERT_EQ(image.size(), QSize(413, 413));
    EXPECT_EQ(DifferingShownPixels(image, 0, 0, Surface()), 0);
    EXPECT_EQ(image.text("String"), QString::fromUtf8("a/b: 旋轉?"));
    EXPECT_EQ(image.text("Angle"), "330");
    EXPECT_EQ(image.text("Font Color"), "clYellow");
    EXPECT_EQ(image.text("Background Color"), "clGreen");
    EXPECT_EQ(saved, Bytes(tw::EncodePicture(Surface()).Value()));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"saved.png"}) << "something else was left in the folder";
    EXPECT_TRUE(Boxes().Shown().empty());

    // A name without an ending gets ".png", and the dialog opens next in the same folder.
    SaveWithKeys(folder.filePath("second"));
    EXPECT_EQ(ReadFile(folder.filePath("second.png")), saved);
    const QString again = SaveWithKeys(folder.filePath("third.png"));
    EXPECT_EQ(QFileInfo(again).absolutePath(), QFileInfo(file).absolutePath());
}

struct ReplaceCase {
    const char *Name;
    int Answer;
    bool Replaced;
};

void PrintTo(const ReplaceCase &c, std::ostream *os) { *os << c.Name; }

class PictureReplaceTest : public PictureExportTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(PictureReplaceTest, ReplacingAFileAsksFirst) {
    Boxes().AnswerQuestionsWith(GetParam().Answer);
    PressAt(4, clBlue, clWhite);
    QTemporaryDir folder;
    const QString file = folder.filePath("old.png");
    ASSERT_TRUE(WriteOldFile(file));
    WhenOpen<QFileDialog>([file](QFileDialog &dialog) {
        // No goes back to the dialog, which the user then leaves.
        if (GetParam().Answer == IDNO) WhenOpen<QFileDialog>([](QFileDialog &again) { again.reject(); });
        TypeFileName(dialog, file);
    });
    Key(Form1->Button1->Widget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Shown()[0].Text, "\"old.png\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(Boxes().Shown()[0].Flags, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) << "not a question whose default is No";
    if (GetParam().Replaced)
        EXPECT_EQ(ReadFile(file), Bytes(tw::EncodePicture(Surface()).Value()));
    else
        EXPECT_EQ(ReadFile(file), "the old picture");
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"old.png"});
}

INSTANTIATE_TEST_SUITE_P(Answers, PictureReplaceTest,
                         ::testing::Values(ReplaceCase{"yes_replaces", IDYES, true}, ReplaceCase{"no_keeps_the_old_file", IDNO, false}),
                         [](const auto &info) { return std::string(info.param.Name); });

// Saves that meet a fault of the file system. Each row makes its fault in the test's folder and
// names the file the user picks there; the save gives the box it should (or none), leaves the
// folder as it should, and the window goes on: the next press draws.
enum class Kind { File, Pipe, Link };

struct SaveFault {
    const char *Name;
    tw::test::WriteFault Fault;
    // Runs just before the save and is undone just after it: what the saving process is under.
    std::function<void()> During;
    std::function<void()> After;
    int Error;                      // the system's reason at the end of the error box, or 0
    const char *Reason;             // else the program's own reason, or null for a save that succeeds
    QStringList Left;               // what the folder holds afterwards, hidden files too
    const char *Kept;               // the file the old picture stays in, or null
    const char *Written = nullptr;  // the file that gets the picture, or null
    Kind Picked = Kind::File;       // what the name the user picked is afterwards
};

void PrintTo(const SaveFault &c, std::ostream *os) { *os << c.Name; }

// The superuser writes anywhere: file access is checked as an ordinary user while saving.
void AsOrdinaryUser() {
    if (::geteuid() == 0) ::setfsuid(65534);
}
void AsItself() {
    if (::geteuid() == 0) ::setfsuid(0);
}

// Half the picture's file: the save stops halfway, while what the file dialog writes of its own
// (its settings, a few hundred bytes) still fits.
rlim_t sizeLimit = 0;
void UnderASizeLimit() {
    const rlimit limit{sizeLimit, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
void WithoutASizeLimit() {
    const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &none);
}

using tw::test::WriteFault;

const SaveFault kSaveFaults[] = {
    {"full_disk", WriteFault::FullDisk, {}, {}, ENOSPC, nullptr, {"old.png"}, "disk/old.png"},
    {"file_size_limit", WriteFault::FileSizeLimit, UnderASizeLimit, WithoutASizeLimit, EFBIG, nullptr, {"old.png"}, "old.png"},
    {"named_pipe_nobody_reads", WriteFault::UnreadPipe, {}, {}, 0, "no program is reading from the pipe", {"pipe.png"},
     nullptr, nullptr, Kind::Pipe},
    {"dangling_link_gets_the_file_it_names", WriteFault::DanglingLink, {}, {}, 0, nullptr, {"link.png", "new.png"},
     nullptr, "new.png", Kind::Link},
    {"read_only_file", WriteFault::ReadOnlyFile, AsOrdinaryUser, AsItself, EACCES, nullptr, {"old.png"}, "old.png"},
    {"read_only_folder", WriteFault::ReadOnlyFolder, AsOrdinaryUser, AsItself, EACCES, nullptr, {"old.png"}, "old.png"},
};

class PictureSaveFaultTest : public PictureExportTest, public ::testing::WithParamInterface<SaveFault> {
protected:
    QTemporaryDir folder_;
};

TEST_P(PictureSaveFaultTest, GivesItsBoxKeepsTheOldFileAndTheWindowGoesOn) {
    const SaveFault &c = GetParam();
    Boxes().AnswerQuestionsWith(IDYES);
    PressAt(2, clRed, clWhite);
    const tw::test::FaultyFolder faulty(folder_.path().toStdString(), c.Fault);
    if (faulty.Unavailable()) GTEST_SKIP() << faulty.Why();
    ASSERT_FALSE(faulty.Name().empty()) << "the fault could not be made: " << faulty.Why();
    const QString file = folder_.filePath(QString::fromStdString(faulty.Name()));
    const QString inside = QFileInfo(file).absolutePath();
    sizeLimit = tw::EncodePicture(Surface()).Value().size() / 2;
    WhenOpen<QFileDialog>([file, c](QFileDialog &dialog) {
        if (c.During) c.During();
        TypeFileName(dialog, file);
    });
    Key(Form1->Button1->Widget(), Qt::Key_S, Qt::ControlModifier);
    if (c.After) c.After();

    const std::vector<ShownBox> errors = Boxes().Errors();
    if (c.Error == 0 && c.Reason == nullptr) {
        EXPECT_TRUE(errors.empty()) << errors.front().Text;
    } else {
        // The system's reason in the user's language, as the system words it.
        const QString reason = c.Error != 0 ? QString::fromLocal8Bit(std::strerror(c.Error)) : QString(c.Reason);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Text, tw::FromQString("The picture could not be saved as \"" + file + "\": " + reason + "."));
    }
    if (c.Kept != nullptr) EXPECT_EQ(ReadFile(folder_.filePath(c.Kept)), tw::test::FaultyFolder::OldPicture);
    if (c.Written != nullptr) EXPECT_EQ(ReadFile(folder_.filePath(c.Written)), Bytes(tw::EncodePicture(Surface()).Value()));
    EXPECT_EQ(FilesIn(inside), c.Left) << "a temporary file was left behind, or a file replaced by another";
    const QFileInfo picked(file);
    const Kind kind = picked.isSymLink() ? Kind::Link : picked.isFile() ? Kind::File : Kind::Pipe;
    EXPECT_TRUE(kind == c.Picked) << "the file the user picked was replaced by one of another kind";

    // The window still answers: the next press draws.
    PressAt(4, clYellow, clNavy);
    EXPECT_EQ(DifferingPixels(Surface(), *ExpectedPress(DefaultString, 90, clYellow, clNavy)), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, PictureSaveFaultTest, ::testing::ValuesIn(kSaveFaults),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(PictureExportTest, LeavingTheDialogSavesNothing) {
    PressAt(0, clBlack, clWhite);
    QTemporaryDir folder;
    WhenOpen<QFileDialog>([&](QFileDialog &dialog) {
        dialog.setDirectory(folder.path());
        dialog.reject();
    });
    Key(Form1->Button1->Widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    EXPECT_TRUE(Boxes().Shown().empty());
}

struct NameCase {
    const char *Name;
    const char *Text; // code page 950
    int Angle;
    const char *FileName;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.Name; }

class PictureFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PictureFileNameTest, IsTheStringAndTheAngleWithBadCharactersReplaced) {
    Surface surface;
    Press(surface.bitmap, GetParam().Angle, clBlack, clWhite, GetParam().Text);
    EXPECT_EQ(tw::PictureFileName(surface.bitmap).toStdString(), GetParam().FileName);
}

const NameCase kNames[] = {
    {"default_string", "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA", 45, "旋轉字串-45.png"},
    {"latin", "Hello world", 0, "Hello world-0.png"},
    {"separators_and_wildcards", "a/b\\c:d*e?f\"g<h>i|j", 90, "a_b_c_d_e_f_g_h_i_j-90.png"},
    {"control_characters", "tab\there\x7F", 30, "tab_here_-30.png"},
    {"leading_dots_hide_no_file", "..profile", 60, "profile-60.png"},
    {"trailing_dots_and_spaces", "end. . ", 120, "end-120.png"},
    {"empty_string", "", 180, "Tiltwriter-180.png"},
    {"only_dots", "...", 360, "Tiltwriter-360.png"},
    {"long_string_is_cut",
     "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 0,
     "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl-0.png"},
};

INSTANTIATE_TEST_SUITE_P(Names, PictureFileNameTest, ::testing::ValuesIn(kNames),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(PictureFileTest, TheStringChunkHoldsAllTheStringAlsoPastANul) {
    Surface surface;
    Press(surface.bitmap, 30, clBlack, clWhite, AnsiString("ab\0cd", 5));
    const QByteArray png = Bytes(tw::EncodePicture(surface.bitmap).Value());
    EXPECT_EQ(QImage::fromData(png, "PNG").text("String"), QString::fromUtf8("ab\uFFFDcd"));
}

TEST(PictureFileNameTest, APictureWithoutTextIsNamedAfterTheProgram) {
    Surface surface;
    EXPECT_EQ(tw::PictureFileName(surface.bitmap).toStdString(), "Tiltwriter.png");
}

// The platform knows the program only by the name its start-up gives: under another name, a
// picture without text is offered under that name, a picture's file names it as its maker, and an
// error that no box can show leaves a line starting with it on standard error.
TEST(ProgramNameTest, IsTheOneTheStartUpGives) {
    tw::test::TestControls named({}, [](tw::PlatformSettings &s) { s.ProgramName = "Otherwriter"; });
    named.Controls().SetErrorReporter(nullptr);
    Surface surface;
    EXPECT_EQ(tw::PictureFileName(surface.bitmap).toStdString(), "Otherwriter.png");
    Press(surface.bitmap, 30, clBlack, clWhite, "abc");
    EXPECT_EQ(QImage::fromData(Bytes(tw::EncodePicture(surface.bitmap).Value()), "PNG").text("Software").toStdString(), "Otherwriter");
    ::testing::internal::CaptureStderr();
    tw::Guarded([] { throw Exception("the picture could not be drawn"); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Otherwriter: the picture could not be drawn\n");
}


// The program's own texts and Qt's in the language the locale chooses, also what a screen reader
// hears; the window's captions, labels and default string, and the colour identifiers, the same
// in every language.
struct LanguageCase {
    const char *Name;
    const char *Lang; // LANG, as the desktop session sets it
    const char *Menu[2], *Question, *SaveFailure, *TooLong, *SaveButton, *LookIn;
    const char *Described, *ColourInWords; // what a screen reader hears of the picture and of the font colour box
};

const LanguageCase kLanguages[] = {
    {"C", "C", {"Copy Picture | Ctrl+Shift+C", "Save Picture As… | Ctrl+S"},
     "\"old.png\" already exists.\nDo you want to replace it?", "The picture could not be saved as \"%1\": ",
     "The text is too long: this field holds at most 4096 characters, and the change would make it 4097.", "&Save", "Look in:",
     "旋轉字串, turned 45 degrees, red on white", "red"},
    {"American_English", "en_US.UTF-8", {"Copy Picture | Ctrl+Shift+C", "Save Picture As… | Ctrl+S"},
     "\"old.png\" already exists.\nDo you want to replace it?", "The picture could not be saved as \"%1\": ",
     "The text is too long: this field holds at most 4096 characters, and the change would make it 4097.", "&Save", "Look in:",
     "旋轉字串, turned 45 degrees, red on white", "red"},
    {"Taiwan", "zh_TW.UTF-8", {"複製圖片 | Ctrl+Shift+C", "另存圖片… | Ctrl+S"}, "「old.png」已經存在。\n要取代它嗎？",
     "無法將圖片儲存為「%1」：", "文字太長：這個欄位最多只能容納 4096 個字元，這項變更會讓它變成 4097 個字元。", "儲存(&S)", "尋找於：",
     "旋轉字串，旋轉 45 度，文字為紅色，背景為白色", "紅色"},
    {"Hong_Kong_reads_Taiwan", "zh_HK.UTF-8", {"複製圖片 | Ctrl+Shift+C", "另存圖片… | Ctrl+S"}, "「old.png」已經存在。\n要取代它嗎？",
     "無法將圖片儲存為「%1」：", "文字太長：這個欄位最多只能容納 4096 個字元，這項變更會讓它變成 4097 個字元。", "儲存(&S)", "尋找於：",
     "旋轉字串，旋轉 45 度，文字為紅色，背景為白色", "紅色"},
};

void PrintTo(const LanguageCase &c, std::ostream *os) { *os << c.Name; }

class LanguageTest : public PictureExportTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        const std::map<std::string, std::string> environment{{"LANG", GetParam().Lang}};
        const std::string language = tw::ChooseMessageLanguage([&](const char *name) -> const char * {
            auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        });
        tw::SetMessageLanguage(language);
        tw::UseToolkitTranslation(language);
        PictureExportTest::SetUp();
    }
    void TearDown() override {
        PictureExportTest::TearDown();
        tw::SetMessageLanguage("");
        tw::UseToolkitTranslation("");
    }
    static QString Text(const char *utf8) { return QString::fromUtf8(utf8); }
    static QString Shown(const std::string &ansi) { return tw::ToQString(ansi); }
};

TEST_P(LanguageTest, TheProgramsTextsAndQtsAreInTheLanguageAndTheCaptionsStayAsTheyAre) {
    const LanguageCase &c = GetParam();
    // The captions, labels, default string and colour identifiers of the window.
    EXPECT_EQ(static_cast<QPushButton *>(Form1->Button1->Widget())->text(), "Rotate");
    EXPECT_EQ(static_cast<QGroupBox *>(Form1->GroupBox1->Widget())->title(), "Setup");
    QStringList labels;
    for (TLabel *label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4})
        labels << static_cast<QLabel *>(label->Widget())->text();
    EXPECT_EQ(labels, QStringList({"String:", "Angle:", "Font Color", "Background Color"}));
    EXPECT_EQ(static_cast<QLineEdit *>(Form1->Edit1->Widget())->text(), Text("旋轉字串"));
    EXPECT_EQ(Form1->ColorBox1->Items->Strings[0], "clBlack");
    EXPECT_EQ(Form1->ColorBox2->Items->Strings[15], "clWhite");

    // The picture's menu.
    auto entries = std::make_shared<QStringList>();
    WhenOpen<QMenu>([entries](QMenu &menu) {
        for (QAction *action : menu.actions()) *entries << action->text() + " | " + action->shortcut().toString();
        menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), ImageWidget()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(ImageWidget(), &event);
    EXPECT_EQ(*entries, QStringList({Text(c.Menu[0]), Text(c.Menu[1])}));

    // Qt's Save dialog, the replace question and the box of a failed save.
    Boxes().AnswerQuestionsWith(IDYES);
    PressAt(2, clRed, clWhite);
    // What a screen reader says of the picture and of the chosen font colour.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ImageWidget())->text(QAccessible::Description), Text(c.Described));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1->ColorBox1->Widget())->text(QAccessible::Description),
              Text(c.ColourInWords));
    QTemporaryDir folder;
    const QString file = folder.filePath("old.png");
    ASSERT_TRUE(WriteOldFile(file));
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool root = ::geteuid() == 0;
    auto dialogTexts = std::make_shared<QStringList>();
    WhenOpen<QFileDialog>([file, root, dialogTexts](QFileDialog &dialog) {
        *dialogTexts << dialog.windowTitle();
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>("buttonBox"))
            *dialogTexts << buttons->button(QDialogButtonBox::Save)->text();
        if (auto *lookIn = dialog.findChild<QLabel *>("lookInLabel")) *dialogTexts << lookIn->text();
        if (root) ::setfsuid(65534);
        TypeFileName(dialog, file);
    });
    Key(Form1->Button1->Widget(), Qt::Key_S, Qt::ControlModifier);
    if (root) ::setfsuid(0);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(*dialogTexts, QStringList({Text(c.Menu[1]).section(u'…', 0, 0), Text(c.SaveButton), Text(c.LookIn)}));
    ASSERT_EQ(Boxes().Shown().size(), 2u);
    EXPECT_EQ(Shown(Boxes().Shown()[0].Text), Text(c.Question));
    EXPECT_EQ(Boxes().Shown()[0].Flags, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    EXPECT_TRUE(Shown(Boxes().Shown()[1].Text).startsWith(Text(c.SaveFailure).arg(file))) << Shown(Boxes().Shown()[1].Text).toStdString();
    EXPECT_EQ(Boxes().Shown()[1].Flags, MB_OK | MB_ICONERROR);

    // A paste that the string field refuses.
    Boxes().Clear();
    QLineEdit *edit = static_cast<QLineEdit *>(Form1->Edit1->Widget());
    QGuiApplication::clipboard()->setText(QString(TEdit::MaxInputLength, u'a') + u'b');
    edit->clear();
    edit->setFocus();
    edit->paste();
    QApplication::processEvents();
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Shown(Boxes().Shown()[0].Text), Text(c.TooLong));
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
