// tiltwriter-render run as a process: its pictures against the window's after the same press,
// its answers to bad command lines, and what it leaves when it cannot write.
#include "PixelProbe.h"
#include "RenderRun.h"
#include "Press.h"
#include "ShownPixels.h"
#include "Unit1.h"
#include "app/Application.h"
#include "controls/qt/QtBridge.h"
#include "graphics/PictureFile.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray Bytes(const std::vector<unsigned char> &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// In the child: a process of root gives up its power to write where the folder's mode forbids it.
void AsUnprivileged() {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
}

struct PressCase {
    const char *Name;
    const char *Text; // UTF-8, as typed into the string field and given to --text
    int AngleIndex;   // the entry of the angle list
    TColor Color;
    TColor Background;
    int Ideographs = 0; // when the text is only full-width characters, how many: the picture is judged by them
};

const PressCase kPresses[] = {
    {"default_string_0_clBlack_on_clWhite", "旋轉字串", 0, clBlack, clWhite, 4},
    {"chinese_45_clRed_on_clNavy", "中文輸入", 2, clRed, clNavy, 4},
    {"latin_330_clYellow_on_clGreen", "Tiltwriter draws, 1.0!", 15, clYellow, clGreen},
    {"empty_text_90_clWhite_on_clPurple", "", 4, clWhite, clPurple},
    {"mixed_360_clBtnText_on_clInfoBk", "Kai 楷書 face", 16, clBtnText, clInfoBk},
    {"not_in_code_page_180_clBlue_on_clCream", "Grüße ✓ 😀", 8, clBlue, clCream},
};

void PrintTo(const PressCase &c, std::ostream *os) { *os << c.Name; }

class RenderAgainstWindowTest : public ::testing::TestWithParam<PressCase> {
protected:
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
    }
};

TEST_P(RenderAgainstWindowTest, WritesTheFileTheWindowSavesAfterTheSamePress) {
    const PressCase &c = GetParam();
    Application->CreateForm<TForm1>(&Form1);
    Form1->Show();
    QApplication::processEvents();
    static_cast<QLineEdit *>(Form1->Edit1->Widget())->setText(QString::fromUtf8(c.Text));
    Form1->ComboBox1->ItemIndex = c.AngleIndex;
    Form1->ColorBox1->Selected = c.Color;
    Form1->ColorBox2->Selected = c.Background;
    QTest::mouseClick(Form1->Button1->Widget(), Qt::LeftButton);
    const TBitmap &surface = *Form1->Image1->Picture;

    QTemporaryDir folder;
    const QString file = folder.filePath("press.png");
    const RenderRun run = Render({"--text", QString::fromUtf8(c.Text), "--angle",
                            QString::number(Angles[c.AngleIndex]), "--color",
                            QString::fromUtf8(ColorToIdent(c.Color)->data()), "--background",
                            QString::fromUtf8(ColorToIdent(c.Background)->data()), "-o", file});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.isEmpty());
    const QByteArray written = ReadFile(file);
    // Every pixel as the window's surface holds it, at its size ...
    const QImage image = QImage::fromData(written, "PNG");
    ASSERT_EQ(image.size(), QSize(413, 413));
    if (c.Ideographs > 0) {
        EXPECT_TRUE(ShowsPress(ShownPicture(image, 0, 0), {Angles[c.AngleIndex], c.Color, c.Background, c.Ideographs}));
    }
    EXPECT_EQ(DifferingShownPixels(image, 0, 0, surface), 0);
    // ... with the press described in its text chunks ...
    EXPECT_EQ(image.text("String"), tw::ToQString(Form1->Edit1->Text())) << "the string as drawn, in code page 950";
    EXPECT_EQ(image.text("Angle"), QString::number(Angles[c.AngleIndex]));
    EXPECT_EQ(image.text("Font Color"), QString::fromUtf8(ColorToIdent(c.Color)->data()));
    EXPECT_EQ(image.text("Background Color"), QString::fromUtf8(ColorToIdent(c.Background)->data()));
    // ... and byte for byte the file the window makes of its surface.
    EXPECT_EQ(written, Bytes(tw::EncodePicture(surface)));
}

INSTANTIATE_TEST_SUITE_P(Presses, RenderAgainstWindowTest, ::testing::ValuesIn(kPresses),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(RenderTest, AnyIntegerAngleTurnsAsItsAngleModulo360) {
    QTemporaryDir folder;
    auto pixels = [&](const QString &angle) {
        const QString file = folder.filePath(angle + ".png");
        const RenderRun run = Render({"--text", "Tilt", "--angle", angle, "-o", file});
        EXPECT_EQ(run.Status, 0) << angle.toStdString() << ": " << run.Err.toStdString();
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    };
    const QImage at45 = pixels("45");
    ASSERT_FALSE(at45.isNull());
    EXPECT_EQ(DifferingShownPixels(at45, 0, 0, *ExpectedPress("Tilt", 45, clBlack, clWhite)), 0);
    for (const char *same : {"405", "-315", "+45", "0045", "360000000045", "-10000000000000000000000000000035"})
        EXPECT_EQ(pixels(same), at45) << same;
}

TEST(RenderTest, WritesAFileWhoseNameIsAsLongAsANameCanBe) {
    QTemporaryDir folder;
    const QString name = QString(251, u'n') + ".png";
    const RenderRun run = Render({"--text", "a", "--angle", "0", "-o", folder.filePath(name)});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(FilesIn(folder.path()), QStringList{name});
}

TEST(RenderTest, WritesIntoAPipeInsteadOfPuttingAFileInItsPlace) {
    // A named pipe stands for every file that is not a plain one (/dev/null, a terminal).
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const RenderRun run = Render({"--text", "a", "--angle", "0", "--force-png", "-o", pipe});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    QByteArray received(1 << 16, '\0');
    const ssize_t size = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(size > 0 ? size : 0);
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the pipe was replaced by a file";
    EXPECT_EQ(QImage::fromData(received, "PNG").size(), QSize(413, 413)) << "the pipe did not get the PNG";
}

TEST(RenderTest, WritesToStandardOutputForADash) {
    QTemporaryDir folder;
    const QString file = folder.filePath("file.png");
    ASSERT_EQ(Render({"--text", "旋轉", "--angle", "30", "-o", file}).Status, 0);
    const RenderRun run = Render({"--text", "旋轉", "--angle", "30", "-o", "-"});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty());
    EXPECT_EQ(run.Out, ReadFile(file));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{"file.png"}) << "nothing named - is written";
}

TEST(RenderTest, HelpAndVersionGoToStandardOutput) {
    const RenderRun help = Render({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.startsWith("Usage: tiltwriter-render --text TEXT --angle DEGREES")) << help.Out.toStdString();
    EXPECT_TRUE(help.Out.contains("clMoneyGreen"));
    const RenderRun version = Render({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "tiltwriter-render 1.0.0\n");
}

struct BadCommandLine {
    const char *Name;
    QStringList Arguments;
    const char *Says;
};

void PrintTo(const BadCommandLine &c, std::ostream *os) { *os << c.Name; }

class RenderBadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(RenderBadCommandLineTest, GivesOneLineAndStatusTwoAndWritesNothing) {
    const BadCommandLine &c = GetParam();
    QTemporaryDir folder;
    QStringList arguments;
    for (const QString &a : c.Arguments) arguments << (a == "OUT" ? folder.filePath("out.png") : a);
    const RenderRun run = Render(arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.startsWith("tiltwriter-render: ")) << run.Err.toStdString();
    EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(c.Says)) << run.Err.toStdString();
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
}

const BadCommandLine kBadCommandLines[] = {
    {"nothing_at_all", {}, "missing --text"},
    {"no_angle", {"--text", "a", "-o", "OUT"}, "missing --angle"},
    {"no_output", {"--text", "a", "--angle", "0"}, "missing -o"},
    {"unknown_option", {"--text", "a", "--angle", "0", "--size", "12", "-o", "OUT"}, "unknown option --size"},
    {"stray_argument", {"--text", "a", "--angle", "0", "extra", "-o", "OUT"}, "unexpected argument 'extra'"},
    {"value_missing_at_the_end", {"--text", "a", "-o", "OUT", "--angle"}, "--angle needs a value"},
    {"fractional_angle", {"--text", "a", "--angle", "45.5", "-o", "OUT"}, "'45.5' is not an integer"},
    {"word_for_angle", {"--text", "a", "--angle", "north", "-o", "OUT"}, "'north' is not an integer"},
    {"empty_angle", {"--text", "a", "--angle=", "-o", "OUT"}, "'' is not an integer"},
    {"sign_alone", {"--text", "a", "--angle", "-", "-o", "OUT"}, "'-' is not an integer"},
    {"unknown_colour", {"--text", "a", "--angle", "0", "--color", "clPink", "-o", "OUT"}, "'clPink' is not a colour"},
    {"colour_as_number", {"--text", "a", "--angle", "0", "--background", "$0000FF", "-o", "OUT"}, "not a colour"},
    {"clNone_never_drawn", {"--text", "a", "--angle", "0", "--color", "clNone", "-o", "OUT"}, "'clNone' is not a colour"},
    {"empty_output", {"--text", "a", "--angle", "0", "-o", ""}, "-o needs a file name"},
    {"value_for_help", {"--help=yes"}, "--help takes no value"},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, RenderBadCommandLineTest, ::testing::ValuesIn(kBadCommandLines),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(RenderTest, TextThatIsNotUtf8IsABadCommandLine) {
    // Latin-1 "Grüße": 0xFC and 0xDF are not UTF-8. QProcess passes its arguments as UTF-8, so
    // the shell makes the raw bytes.
    QProcess shell;
    shell.start("/bin/sh", {"-c", QString("'%1' --text \"$(printf 'Gr\\374\\337e')\" --angle 0 -o -").arg(RENDER_EXE)});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 2);
    EXPECT_TRUE(shell.readAllStandardOutput().isEmpty());
    EXPECT_EQ(shell.readAllStandardError(), "tiltwriter-render: the text of --text is not UTF-8 (byte 3)\n");
}

// What a failed write leaves: the old file as it was, and no other file beside it.
class RenderWriteFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        old_ = folder_.filePath("old.png");
        QFile file(old_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the old picture");
    }
    void TearDown() override { QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    // Runs the program as an unprivileged user. That user must reach the program, and the build
    // may lie in a folder that only root may enter (a clone under /root): so it runs a copy from a
    // folder that anyone may enter.
    RenderRun RenderUnprivileged(const QStringList &arguments) {
        QTemporaryDir bin;
        const QString program = bin.filePath("tiltwriter-render");
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!bin.isValid() || !QFile::copy(RENDER_EXE, program) || !QFile::setPermissions(bin.path(), open) ||
            !QFile::setPermissions(program, open)) {
            ADD_FAILURE() << "cannot copy " << RENDER_EXE << " to " << program.toStdString();
            return {};
        }
        return Render(arguments, {.Modify = AsUnprivileged, .Program = program});
    }

    void ExpectOldFileAlone() {
        EXPECT_EQ(ReadFile(old_), "the old picture");
        EXPECT_EQ(FilesIn(folder_.path()), QStringList{"old.png"});
    }

    QTemporaryDir folder_;
    QString old_;
};

TEST_F(RenderWriteFailureTest, AFolderThatCannotBeWrittenGivesStatusOne) {
    ASSERT_TRUE(QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const RenderRun run = RenderUnprivileged({"--text", "a", "--angle", "0", "-o", old_});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, ("tiltwriter-render: cannot write the picture to " + old_ + ": Permission denied\n").toUtf8());
    ExpectOldFileAlone();
}

TEST_F(RenderWriteFailureTest, AFileThatMayNotBeWrittenIsNotReplaced) {
    ASSERT_TRUE(QFile::setPermissions(old_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    const RenderRun run = RenderUnprivileged({"--text", "a", "--angle", "0", "-o", old_});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, ("tiltwriter-render: cannot write the picture to " + old_ + ": Permission denied\n").toUtf8());
    ExpectOldFileAlone();
}

TEST_F(RenderWriteFailureTest, RunningOutOfRoomHalfwayLeavesTheOldFile) {
    // A file size limit stops the write after its first kilobyte, as a full disk does.
    const RenderRun run = Render({"--text", "a", "--angle", "0", "-o", old_}, {.Modify = [] {
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains("File too large")) << run.Err.toStdString();
    ExpectOldFileAlone();
}

TEST_F(RenderWriteFailureTest, AMissingFolderGivesStatusOne) {
    const RenderRun run = Render({"--text", "a", "--angle", "0", "-o", folder_.filePath("no/such/folder.png")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains("No such file or directory")) << run.Err.toStdString();
    ExpectOldFileAlone();
}

TEST_F(RenderWriteFailureTest, AFullStandardOutputGivesStatusOne) {
    const RenderRun run = Render({"--text", "a", "--angle", "0", "-o", "-"}, {.StdoutFile = "/dev/full"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "tiltwriter-render: cannot write the picture to standard output: No space left on device\n");
}

} // namespace
