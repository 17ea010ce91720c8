// tiltwriter-render run as a process: its pictures against the window's after the same press,
// its answers to bad command lines, and what it leaves when it cannot write.
#include "ChildProcess.h"
#include "PixelProbe.h"
#include "RenderRun.h"
#include "Press.h"
#include "ShownPixels.h"
#include "TaiwanLocale.h"
#include "Unit1.h"
#include "WriteFaults.h"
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
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
    EXPECT_EQ(written, Bytes(tw::EncodePicture(surface).Value()));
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

// The command in the language the locale asks for: its help, a bad command line, a failed write
// with the system's own reason.
TEST(RenderTest, SpeaksTheLanguageTheLocaleAsksFor) {
    const std::vector<std::string> taiwan = tw::test::TaiwanLocale();
    ASSERT_FALSE(taiwan.empty()) << "no zh_TW.UTF-8 locale, and localedef cannot make one (install locales)";
    auto with = [&](std::vector<std::string> changes) {
        QStringList environment;
        for (const std::string &change : taiwan) environment << QString::fromStdString(change);
        for (const std::string &change : changes) environment << QString::fromStdString(change);
        return environment;
    };
    struct {
        const char *name;
        QStringList environment;
        const char *help, *badAngle, *notWritten;
    } const cases[] = {
        {"Taiwan", with({}), "用法：tiltwriter-render --text 文字 --angle 度數 [選項] -o 檔案\n",
         "tiltwriter-render: 角度 'north' 不是整數的度數\n", "tiltwriter-render: 無法將圖片寫入 /nonexistent/x.png：沒有此一檔案或目錄\n"},
        {"Hong Kong reads Taiwan's", with({"LANG=zh_HK.UTF-8"}), "用法：tiltwriter-render", "角度 'north' 不是整數的度數", nullptr},
        {"LANGUAGE first", with({"LANG=en_US.UTF-8", "LANGUAGE=zh_TW:en"}), "用法：tiltwriter-render", "角度 'north'", nullptr},
        {"C", with({"LANG=C", "LANGUAGE=zh_TW"}), "Usage: tiltwriter-render --text TEXT", "the angle 'north' is not an integer",
         "tiltwriter-render: cannot write the picture to /nonexistent/x.png: No such file or directory\n"},
        {"American English", with({"LANG=en_US.UTF-8"}), "Usage: tiltwriter-render --text TEXT", "the angle 'north'", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RenderRun help = Render({"--help"}, {.Environment = c.environment});
        EXPECT_EQ(help.Status, 0);
        EXPECT_TRUE(help.Out.startsWith(c.help)) << help.Out.toStdString();
        EXPECT_TRUE(help.Out.contains("clMoneyGreen")) << "the colour identifiers stay as they are";
        const RenderRun bad = Render({"--text", "a", "--angle", "north", "-o", "x.png"}, {.Environment = c.environment});
        EXPECT_EQ(bad.Status, 2);
        EXPECT_TRUE(bad.Err.contains(c.badAngle)) << bad.Err.toStdString();
        if (c.notWritten == nullptr) continue;
        const RenderRun failed = Render({"--text", "a", "--angle", "0", "-o", "/nonexistent/x.png"}, {.Environment = c.environment});
        EXPECT_EQ(failed.Status, 1);
        EXPECT_EQ(failed.Err, c.notWritten);
    }
}

// A terminal in Big5 gets the Chinese help in Big5.
TEST(RenderTest, SpeaksChineseInTheTerminalsCharacterSet) {
    QTemporaryDir locales;
    const tw::test::Outcome made =
        tw::test::Run({{"localedef", "-i", "zh_TW", "-f", "BIG5", locales.filePath("zh_TW.BIG5").toStdString()}, {}, {}}, 60);
    ASSERT_EQ(made.Status, 0) << "localedef cannot make zh_TW.BIG5: " << made.Err;
    const RenderRun help = Render({"--help"}, {.Environment = {"LOCPATH=" + locales.path(), "LANG=zh_TW.BIG5", "LC_MESSAGES"}});
    EXPECT_EQ(help.Status, 0);
    // 用法： in Big5.
    EXPECT_TRUE(help.Out.startsWith("\xA5\xCE\xAA\x6B\xA1\x47tiltwriter-render --text ")) << help.Out.left(40).toHex().toStdString();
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
    ExpectRefused(Render(arguments), c.Says, folder.path());
}

const BadCommandLine kBadCommandLines[] = {
    {"nothing_at_all", {}, "missing --text"},
    {"no_angle", {"--text", "a", "-o", "OUT"}, "missing --angle"},
    {"no_output", {"--text", "a", "--angle", "0"}, "missing -o"},
    {"unknown_option", {"--text", "a", "--angle", "0", "--size", "12", "-o", "OUT"}, "unknown option '--size'"},
    {"unknown_option_with_a_newline_and_an_escape", {"--text", "a", "--angle", "0", "--x\n\x1b[2J", "-o", "OUT"},
     "unknown option '--x\\n\\x1b[2J'"},
    {"stray_argument_with_a_newline", {"--text", "a", "--angle", "0", "two\nlines", "-o", "OUT"},
     "unexpected argument 'two\\nlines'"},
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
    // Latin-1 "Grüße": 0xFC and 0xDF are not UTF-8.
    const tw::test::Outcome run = tw::test::Run({{RENDER_EXE, "--text", "Gr\xFC\xDF" "e", "--angle", "0", "-o", "-"}, {}, {}});
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(run.Err, "tiltwriter-render: the text of --text is not UTF-8 (byte 3)\n");
}

// The font error names the face asked for, 標楷體, which the drawing core holds in code page 950:
// on standard error it is in the character set of the user's locale.
struct TerminalCase {
    const char *Name;
    const char *Locale;
    QByteArray FaceName; // as the locale's character set writes 標楷體
};

void PrintTo(const TerminalCase &c, std::ostream *os) { *os << c.Name; }

class RenderFontErrorTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(RenderFontErrorTest, NamesTheFaceInTheTerminalsCharacterSet) {
    const TerminalCase &c = GetParam();
    QTemporaryDir world;
    // No font at all, and the Traditional Chinese locale in Big5 made here, since few machines
    // have it.
    WriteFile(world.filePath("fonts.conf"), QString("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                                    "<fontconfig><cachedir>%1</cachedir></fontconfig>\n")
                                                .arg(world.filePath("cache"))
                                                .toUtf8());
    if (QByteArray(c.Locale) == "zh_TW.BIG5") {
        const tw::test::Outcome made =
            tw::test::Run({{"localedef", "-i", "zh_TW", "-f", "BIG5", world.filePath("zh_TW.BIG5").toStdString()}, {}, {}}, 60);
        ASSERT_EQ(made.Status, 0) << "localedef cannot make zh_TW.BIG5: " << made.Err;
    }
    const RenderRun run = Render({"--text", "a", "--angle", "0", "-o", world.filePath("out.png")},
                                 {.Environment = {"FONTCONFIG_FILE=" + world.filePath("fonts.conf"), "LOCPATH=" + world.path(),
                                                  QString("LANG=") + c.Locale}});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "tiltwriter-render: cannot draw the picture: No TrueType font can draw the text: neither " + c.FaceName +
                           " nor any other TrueType font is installed. The package fonts-arphic-ukai (or "
                           "fonts-arphic-bkai00mp) provides the Kai face.\n");
    EXPECT_FALSE(QFile::exists(world.filePath("out.png")));
}

INSTANTIATE_TEST_SUITE_P(Locales, RenderFontErrorTest,
                         ::testing::Values(TerminalCase{"utf8", "C.UTF-8", "\xE6\xA8\x99\xE6\xA5\xB7\xE9\xAB\x94"},
                                           TerminalCase{"big5", "zh_TW.BIG5", "\xBC\xD0\xB7\xA2\xC5\xE9"},
                                           TerminalCase{"ascii_holds_none_of_it", "C", "???"}),
                         [](const auto &info) { return std::string(info.param.Name); });

// Writes that meet a fault of the file system. Each row makes its fault in the test's folder and
// names the file -o writes; the run gives its status and line, and the folder holds what it should:
// the old file as it was, nothing beside it.
enum class Kind { File, Pipe, Link };

struct WriteFaultCase {
    const char *Name;
    tw::test::WriteFault Fault;
    std::function<void()> InChild;   // the state the program runs in (a file size limit)
    bool Unprivileged;               // run as an ordinary user
    int Status;
    const char *Reason;              // the end of the line on standard error; null: no line
    QStringList Left;                // what the folder of the file holds afterwards, hidden files too
    const char *Kept;                // the file the old picture stays in, or null
    const char *Written = nullptr;   // the file that gets the picture, or null
    Kind Named = Kind::File;         // what the name given to -o is afterwards
};

void PrintTo(const WriteFaultCase &c, std::ostream *os) { *os << c.Name; }

// The write stops after its first 256 bytes.
void UnderASizeLimit() {
    const rlimit limit{256, 256};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

using tw::test::WriteFault;

const WriteFaultCase kWriteFaults[] = {
    {"full_disk", WriteFault::FullDisk, {}, false, 1, "No space left on device", {"old.png"}, "disk/old.png"},
    {"file_size_limit", WriteFault::FileSizeLimit, UnderASizeLimit, false, 1, "File too large", {"old.png"}, "old.png"},
    {"named_pipe_nobody_reads", WriteFault::UnreadPipe, {}, false, 1, "no program is reading from the pipe", {"pipe.png"},
     nullptr, nullptr, Kind::Pipe},
    {"dangling_link_gets_the_file_it_names", WriteFault::DanglingLink, {}, false, 0, nullptr, {"link.png", "new.png"},
     nullptr, "new.png", Kind::Link},
    {"read_only_file", WriteFault::ReadOnlyFile, {}, true, 1, "Permission denied", {"old.png"}, "old.png"},
    {"read_only_folder", WriteFault::ReadOnlyFolder, {}, true, 1, "Permission denied", {"old.png"}, "old.png"},
    {"missing_folder", WriteFault::MissingFolder, {}, false, 1, "No such file or directory", {"old.png"}, "old.png"},
};

class RenderWriteFaultTest : public ::testing::TestWithParam<WriteFaultCase> {
protected:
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

    QTemporaryDir folder_;
};

TEST_P(RenderWriteFaultTest, GivesItsStatusAndLeavesTheFolderAsItShould) {
    const WriteFaultCase &c = GetParam();
    ASSERT_TRUE(folder_.isValid());
    const tw::test::FaultyFolder faulty(folder_.path().toStdString(), c.Fault);
    if (faulty.Unavailable()) GTEST_SKIP() << faulty.Why();
    ASSERT_FALSE(faulty.Name().empty()) << "the fault could not be made: " << faulty.Why();
    const QString file = folder_.filePath(QString::fromStdString(faulty.Name()));
    const QStringList arguments{"--text", "a", "--angle", "0", "-o", file};
    const RenderRun run = c.Unprivileged ? RenderUnprivileged(arguments) : Render(arguments, {.Modify = c.InChild});
    EXPECT_EQ(run.Status, c.Status);
    // Its own lines: under a file size limit fontconfig may also say that it cannot keep its cache.
    QList<QByteArray> said;
    for (const QByteArray &line : run.Err.split('\n'))
        if (line.startsWith("tiltwriter-render: ")) said << line;
    if (c.Reason == nullptr)
        EXPECT_TRUE(said.isEmpty()) << run.Err.toStdString();
    else
        EXPECT_EQ(said, QList<QByteArray>{("tiltwriter-render: cannot write the picture to " + file + ": " + c.Reason).toUtf8()});
    if (c.Kept != nullptr) EXPECT_EQ(ReadFile(folder_.filePath(c.Kept)), tw::test::FaultyFolder::OldPicture);
    if (c.Written != nullptr) EXPECT_EQ(QImage::fromData(ReadFile(folder_.filePath(c.Written)), "PNG").size(), QSize(413, 413));
    const QString inside = QFileInfo(file).absolutePath();
    EXPECT_EQ(FilesIn(QDir(inside).exists() ? inside : folder_.path()), c.Left) << "a temporary file was left, or a file replaced";
    const QFileInfo named(file);
    if (named.exists() || named.isSymLink()) {
        const Kind kind = named.isSymLink() ? Kind::Link : named.isFile() ? Kind::File : Kind::Pipe;
        EXPECT_TRUE(kind == c.Named) << "the name given to -o now names a file of another kind";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, RenderWriteFaultTest, ::testing::ValuesIn(kWriteFaults),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(RenderTest, HelpAndVersionThatCannotBeWrittenSaySo) {
    for (const char *option : {"--help", "--version"}) {
        const RenderRun run = Render({option}, {.StdoutFile = "/dev/full"});
        EXPECT_EQ(run.Status, 1) << option;
        EXPECT_EQ(run.Err, QByteArray("tiltwriter-render: cannot write the ") + (option == std::string("--help") ? "help" : "version") +
                               " to standard output: No space left on device\n");
    }
}

TEST(RenderTest, AFullStandardOutputGivesStatusOne) {
    const RenderRun run = Render({"--text", "a", "--angle", "0", "-o", "-"}, {.StdoutFile = "/dev/full"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "tiltwriter-render: cannot write the picture to standard output: No space left on device\n");
}

} // namespace
