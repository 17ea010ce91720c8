// tiltwriter-render --batch: many pictures in one run, each the picture its own run makes, drawn
// by several workers at once; what fails named by its line, the others still written.
#include "RenderRun.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <pty.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One picture of a batch: the fields its line gives, each also an option of a run of its own.
struct Line {
    // A null string is a field the line leaves out, while an empty one is a value and is still
    // written. Assigning a literal, even one without characters, makes the string non-null, so
    // only a field never assigned counts as left out.
    QString Text, Color, Background, Font, Output;
    // Only Scale and PointSize treat 0 as absent. Angle is written for every line, since 0 is an
    // angle like the others.
    int Angle = 0, Scale = 0, PointSize = 0; // 0: left out

    // Values go between the quotes unescaped, so a text with a quote, a backslash or a control
    // character would not come out as valid JSON. Key and value are filled in by one arg call, so
    // a %1 inside a value stays as it is.
    QByteArray Json() const {
        QStringList fields;
        auto string = [&](const char *key, const QString &value) {
            if (!value.isNull()) fields << QString("\"%1\": \"%2\"").arg(key, value);
        };
        string("text", Text);
        fields << QString("\"angle\": %1").arg(Angle);
        string("color", Color);
        string("background", Background);
        if (Scale > 0) fields << QString("\"scale\": %1").arg(Scale);
        string("font", Font);
        if (PointSize > 0) fields << QString("\"point_size\": %1").arg(PointSize);
        string("output", Output);
        return "{" + fields.join(", ").toUtf8() + "}";
    }
    // The same picture as a run of its own, the batch's options standing in for what it leaves out.
    QStringList Arguments(const QStringList &batchOptions) const {
        // The batch's options come first and the line's own after them. Where both give --text or
        // --color, the pictures can match only if the later one takes over, just as a line's field
        // takes over from the batch's option.
        QStringList arguments = batchOptions;
        if (!Text.isNull()) arguments << "--text" << Text;
        arguments << "--angle" << QString::number(Angle);
        if (!Color.isNull()) arguments << "--color" << Color;
        if (!Background.isNull()) arguments << "--background" << Background;
        if (Scale > 0) arguments << "--scale" << QString::number(Scale);
        if (!Font.isNull()) arguments << "--font" << Font;
        if (PointSize > 0) arguments << "--point-size" << QString::number(PointSize);
        // The picture goes to standard output, so Output plays no part here and the caller
        // compares the run's bytes with the file the batch wrote.
        return arguments << "-o" << "-";
    }
};

// Each picture takes exactly one line, so the element at index i is line i + 1 in the program's
// messages.
QByteArray Joined(const std::vector<Line> &lines) {
    QByteArray text;
    for (const Line &line : lines) text += line.Json() + "\n";
    return text;
}

// The files of a folder and below, with their bytes.
std::map<QString, QByteArray> Tree(const QString &folder) {
    std::map<QString, QByteArray> files;
    const QDir root(folder);
    // Looks one folder down and no deeper, which is enough for names such as out/0007.png. Hidden
    // files are listed too, so a leftover whose name starts with a dot would show up as a
    // difference.
    for (const QString &sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &name : QDir(root.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
            files[sub + "/" + name] = ReadFile(root.filePath(sub + "/" + name));
    for (const QString &name : root.entryList(QDir::Files | QDir::Hidden)) files[name] = ReadFile(root.filePath(name));
    return files;
}

// The line numbers standard error names, and its lines by number.
std::map<int, QByteArray> ReportedLines(const QByteArray &err) {
    std::map<int, QByteArray> reported;
    for (const QByteArray &line : err.split('\n')) {
        // The text ends in a newline, so the split gives an empty last piece.
        if (line.isEmpty()) continue;
        const QByteArray prefix = "tiltwriter-render: line ";
        if (!line.startsWith(prefix)) {
            // A message without a line number is kept under -1, a key no line can have, so that a
            // comparison of the line numbers fails on it instead of overlooking it.
            reported[-1] = line;
            continue;
        }
        reported[line.mid(prefix.size(), line.indexOf(':', prefix.size()) - prefix.size()).toInt()] = line;
    }
    return reported;
}

const char *const Texts[] = {"旋轉字串", "Tiltwriter 1.0", "中文 mixed", ""};
// Every way to write a colour: identifiers, CSS names, six hex digits and three.
const char *const Colors[] = {"clRed", "navy", "#00ff00", "#ff0", "rebeccapurple", "clBtnText"};
// Seventeen angles against four texts and six colours: the lists have different lengths, so the
// same text meets many angles as the index runs on.
constexpr int AngleList[] = {0, 30, 45, 60, 90, 120, 135, 150, 180, 210, 225, 240, 270, 300, 315, 330, 360};

// The same batch runs with one worker and with eight, the two folders are compared, and then each
// picture is compared with the one a run of its own makes.
TEST(BatchTest, TwoHundredLinesGiveEachLinesOwnPictureWithAnyNumberOfWorkers) {
    // Every fifth line leaves its text to --text and its colour to --color; a few write where no
    // file can be written.
    const QStringList options = {"--text", "默認 default", "--color", "teal"};
    std::vector<Line> lines;
    // Holds line numbers counted from 1, as the messages give them, not indexes into lines.
    std::set<int> failing;
    for (int i = 0; i < 200; ++i) {
        Line line;
        if (i % 5 != 4) {
            line.Text = Texts[i % 4];
            line.Color = Colors[i % 6];
        }
        // Every third line turns two full circles further: index 3 gives 60 + 720 = 780 degrees.
        line.Angle = AngleList[i % 17] + (i % 3 == 0 ? 720 : 0);
        line.Background = i % 7 == 0 ? "white" : i % 7 == 1 ? "#203040" : "clCream";
        if (i % 25 == 3) line.Scale = 2;
        if (i % 30 == 7) line.Font = "DejaVu Sans";
        if (i % 20 == 11) line.PointSize = 12 + i % 40;
        // Padded to four digits, so index 7 writes out/0007.png. No two lines share an output,
        // which a batch would refuse.
        line.Output = QString("out/%1.png").arg(i, 4, 10, QChar('0'));
        if (i == 17 || i == 101 || i == 188) {
            line.Output = QString("missing/%1.png").arg(i);
            failing.insert(i + 1);
        }
        if (i == 150) {
            line.Output = "out/folder.png"; // a folder of that name is there
            failing.insert(i + 1);
        }
        lines.push_back(line);
    }

    std::map<QString, QByteArray> results[2];
    int run = 0;
    for (const char *workers : {"1", "8"}) {
        SCOPED_TRACE(std::string("-j ") + workers);
        QTemporaryDir folder;
        QDir(folder.path()).mkpath("out/folder.png");
        WriteFile(folder.filePath("batch.jsonl"), Joined(lines));
        // The batch and its outputs are relative names, found from the working directory, so both
        // runs use the same lines in folders of their own.
        const RenderRun batch = Render(options + QStringList{"--batch", "batch.jsonl", "-j", workers},
                                       {.WorkingDirectory = folder.path()});
        // A picture that cannot be written ends the run with status 1, even though the other 196
        // are there. Malformed lines give 2.
        EXPECT_EQ(batch.Status, 1) << batch.Err.toStdString();
        EXPECT_TRUE(batch.Out.isEmpty());
        std::map<int, QByteArray> reported = ReportedLines(batch.Err);
        // The numbers are gathered before the lookups by [] below, because such a lookup adds an
        // empty message for a line that was not reported.
        std::set<int> numbers;
        for (const auto &[number, message] : reported) numbers.insert(number);
        EXPECT_EQ(numbers, failing) << batch.Err.toStdString();
        EXPECT_TRUE(reported[18].contains("cannot write the picture to missing/17.png: No such file or directory")) << reported[18].toStdString();
        EXPECT_TRUE(reported[151].contains("cannot write the picture to out/folder.png: Is a directory")) << reported[151].toStdString();
        QDir(folder.path()).rmdir("out/folder.png");
        // The batch file has to go before the folder is read, or Tree would count it among the
        // pictures.
        QFile::remove(folder.filePath("batch.jsonl"));
        results[run++] = Tree(folder.path());
    }
    // 200 lines less the 4 that fail.
    EXPECT_EQ(results[0].size(), 196u);
    // Compared inside EXPECT_TRUE, so a failure prints the short message and not the bytes of
    // every picture.
    EXPECT_TRUE(results[0] == results[1]) << "-j 1 and -j 8 wrote other files";

    // Every picture written is the one its own run makes.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (failing.count(int(i) + 1)) continue;
        const RenderRun alone = Render(lines[i].Arguments(options));
        ASSERT_EQ(alone.Status, 0) << alone.Err.toStdString();
        // Whole files are compared, so the text chunks have to agree as well as the pixels. The
        // first folder is enough, since the second was found equal to it.
        EXPECT_EQ(results[0][lines[i].Output], alone.Out) << "line " << i + 1 << ": " << lines[i].Json().toStdString();
    }
}

struct Malformed {
    const char *Name;
    QByteArray Line;
    const char *Says;
};

TEST(BatchTest, MalformedLinesAreNamedAndNothingIsWrittenForThemWhileTheOthersAre) {
    // Rows that name an output use bad.png where the name is not itself the mistake, so a line
    // wrongly accepted would leave a file behind. The last row depends on good-1.png being the
    // output of the first line.
    const Malformed malformed[] = {
        {"not_json", "{\"text\": \"a\", \"angle\": 0,", "not JSON: "},
        {"not_an_object", "[\"a\", 0, \"bad.png\"]", "not a JSON object"},
        {"unknown_field", "{\"text\": \"a\", \"angle\": 0, \"colour\": \"red\", \"output\": \"bad.png\"}", "\"colour\" is not a field of a picture"},
        {"angle_as_string", "{\"text\": \"a\", \"angle\": \"45\", \"output\": \"bad.png\"}", "\"angle\" is not a number"},
        {"fractional_angle", "{\"text\": \"a\", \"angle\": 4.5, \"output\": \"bad.png\"}", "\"angle\" is not an integer number of degrees"},
        {"newline_in_text", "{\"text\": \"a\\nb\", \"angle\": 0, \"output\": \"bad.png\"}", "\"text\" has a newline (U+000A) at character 2"},
        {"unknown_colour", "{\"text\": \"a\", \"angle\": 0, \"color\": \"redd\", \"output\": \"bad.png\"}", "'redd' is not a colour name (nearest: red"},
        {"jpeg_output", "{\"text\": \"a\", \"angle\": 0, \"output\": \"bad.jpg\"}", "does not end in .png"},
        {"standard_output", "{\"text\": \"a\", \"angle\": 0, \"output\": \"-\"}", "a batch writes its pictures to files"},
        {"scale_nine", "{\"text\": \"a\", \"angle\": 0, \"scale\": 9, \"output\": \"bad.png\"}", "the scale 9 is not between 1 and 8"},
        {"no_output", "{\"text\": \"a\", \"angle\": 0}", "\"output\" is missing"},
        {"no_text", "{\"angle\": 0, \"output\": \"bad.png\"}", "\"text\" is missing"},
        {"output_of_an_earlier_line", "{\"text\": \"b\", \"angle\": 0, \"output\": \"good-1.png\"}", "is the output of line 1 too"},
    };
    QByteArray batch;
    std::map<int, const Malformed *> expected;
    int number = 0;
    for (const Malformed &m : malformed) {
        batch += QString("{\"text\": \"a\", \"angle\": %1, \"output\": \"good-%2.png\"}\n").arg(number * 10).arg(number + 1).toUtf8();
        batch += "\n"; // blank lines are passed over, and counted
        batch += m.Line + "\n";
        // Moved on before it is used as the key, so that it names the malformed line, the last of
        // the three.
        number += 3;
        expected[number] = &m;
    }
    QTemporaryDir folder;
    const RenderRun run = Render({"--batch", "-", "-j", "3"}, {.Stdin = batch, .WorkingDirectory = folder.path()});
    EXPECT_EQ(run.Status, 2);
    const std::map<int, QByteArray> reported = ReportedLines(run.Err);
    // The same count here, and each expected line found below, together mean that no good line was
    // reported.
    EXPECT_EQ(reported.size(), expected.size()) << run.Err.toStdString();
    for (const auto &[line, m] : expected) {
        SCOPED_TRACE(m->Name);
        // Ends the test if the line is absent, because at() would throw.
        ASSERT_TRUE(reported.count(line)) << run.Err.toStdString();
        EXPECT_TRUE(reported.at(line).contains(m->Says)) << reported.at(line).toStdString();
    }
    QStringList written = FilesIn(folder.path());
    written.sort();
    QStringList good;
    for (int i = 0; i < int(std::size(malformed)); ++i) good << QString("good-%1.png").arg(3 * i + 1);
    // Both lists are sorted as text, which puts good-10.png before good-4.png, so they agree
    // whatever order the folder is read in.
    good.sort();
    EXPECT_EQ(written, good) << "the good lines' pictures, and nothing else";
}

TEST(BatchTest, EveryCssColourNameIsTheColourQtKnowsByThatName) {
    // The names' values against an independent table: Qt's own.
    QTemporaryDir folder;
    QByteArray batch;
    const RenderRun help = Render({"--help"});
    // The names are taken from the program's own help: 17 is the length of the heading, and the
    // list runs to the first blank line.
    const QByteArray names = help.Out.mid(help.Out.indexOf("CSS colour names:") + 17);
    QStringList list = QString::fromUtf8(names.left(names.indexOf("\n\n"))).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // Stops here if the help's layout changed, since a wrongly cut list would make the rest
    // meaningless.
    ASSERT_EQ(list.size(), 148);
    for (const QString &name : list)
        batch += QString("{\"text\": \"\", \"angle\": 0, \"background\": \"%1\", \"output\": \"%1.png\"}\n").arg(name).toUtf8();
    const RenderRun run = Render({"--batch", "-"}, {.Stdin = batch, .WorkingDirectory = folder.path()});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    int compared = 0;
    for (const QString &name : list) {
        if (!QColor::isValidColorName(name)) continue; // names newer than Qt's list
        const QImage image(folder.filePath(name + ".png"));
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor::fromString(name)) << name.toStdString();
        EXPECT_EQ(image.text("Background Color"), name);
        ++compared;
    }
    // With 148 names listed, at most one may be unknown to Qt. The bound keeps the test from
    // passing by skipping names.
    EXPECT_GE(compared, 147);
}

// Standard error on a terminal of its own; what reaches the terminal, once the program ends.
RenderRun RenderOnTerminal(const QStringList &arguments, const QByteArray &stdinBytes, const QString &folder) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
    // Modify puts the terminal's slave end over standard error, so the program finds a terminal
    // there; what it wrote is then read from the master end.
    RenderRun run = Render(arguments, {.Stdin = stdinBytes, .Modify = [slave] { ::dup2(slave, STDERR_FILENO); },
                                       .WorkingDirectory = folder});
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    // Reading starts only after Render has returned, so the output has to fit in the terminal's
    // own buffer. The master no longer blocks, so the loop ends once nothing is left.
    ssize_t got;
    while ((got = ::read(master, buffer, sizeof buffer)) > 0) run.Err.append(buffer, got);
    ::close(master);
    return run;
}

TEST(BatchTest, AProgressLineShowsOnATerminalAndNowhereElse) {
    QByteArray batch;
    for (int i = 0; i < 40; ++i)
        batch += QString("{\"angle\": %1, \"font\": \"No Such Sans\", \"output\": \"%1.png\"}\n").arg(i).toUtf8();
    batch += "{\"angle\": 1, \"output\": \"missing/1.png\"}\n";
    QTemporaryDir folder;
    const QStringList arguments = {"--batch", "-", "--text", "Tilt"};
    const RenderRun terminal = RenderOnTerminal(arguments, batch, folder.path());
    EXPECT_EQ(terminal.Status, 1);
    // The terminal turns each newline into a carriage return and a newline.
    EXPECT_TRUE(terminal.Err.endsWith("\r\x1b[Ktiltwriter-render: 41 of 41 pictures, 1 failed\r\n"))
        << "the final count stays: " << terminal.Err.toStdString();
    // The carriage return goes back to the first column and the escape sequence clears the line,
    // so no rest of a longer progress line stays behind the message.
    EXPECT_TRUE(terminal.Err.contains("\r\x1b[Ktiltwriter-render: line 41: cannot write the picture to missing/1.png"))
        << "a message takes the progress line's place: " << terminal.Err.toStdString();

    // Into a pipe only the messages go: the stand-in face once, the failed line.
    const RenderRun pipe = Render(arguments, {.Stdin = batch, .WorkingDirectory = folder.path()});
    EXPECT_EQ(pipe.Status, 1);
    const QList<QByteArray> said = pipe.Err.split('\n');
    // Two messages and the empty piece after the last newline. Forty lines ask for the absent
    // font, yet it is reported once.
    ASSERT_EQ(said.size(), 3) << pipe.Err.toStdString();
    EXPECT_TRUE(said[0].startsWith("tiltwriter-render: no TrueType face of the font family 'No Such Sans': drawn in '"))
        << said[0].toStdString();
    EXPECT_EQ(said[1], "tiltwriter-render: line 41: cannot write the picture to missing/1.png: No such file or directory");
    // The word is in the progress line's count but in neither message, which say "picture".
    EXPECT_FALSE(pipe.Err.contains("pictures"));
}

} // namespace
