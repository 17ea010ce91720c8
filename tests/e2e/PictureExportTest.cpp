// The picture leaving the real program on its own X display: saved with Ctrl+S through the file
// dialog driven from the keyboard, copied for other programs to paste, and dragged onto a window of
// another program.
#include "Press.h"
#include "ShownPixels.h"
#include "ProgramOnX.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <thread>

namespace {

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PictureExportE2eTest : public ProgramOnX {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ProgramOnX::SetUp();
    }

    // Presses Rotate from the keyboard and waits until the screen shows the press.
    void PressAt45InRed() {
        Keys("Tab Tab Tab Down Down"); // the angle box: "0" -> "30" -> "45"
        Keys("shift+Tab shift+Tab Down Down Down Down Down Down Down Down Down"); // the font colour: clRed
        Keys("shift+Tab Return");
        int left, top;
        SurfaceOrigin(left, top);
        ASSERT_TRUE(WaitUntil("the press at 45 degrees in red on the screen",
                              [&] { return ShowsPress(ShownPicture(x_.Screenshot(), left, top), {45, clRed, clWhite}); }));
    }

    // Whether a PNG file holds the press on its own terms and exactly the drawing core's picture.
    void ExpectPressPng(const QByteArray &png) {
        const QImage image = QImage::fromData(png, "PNG");
        ASSERT_EQ(image.size(), QSize(413, 413)) << "not a PNG of the surface's size";
        EXPECT_TRUE(ShowsPress(ShownPicture(image, 0, 0), {45, clRed, clWhite}));
        EXPECT_EQ(DifferingShownPixels(image, 0, 0, *ExpectedPress(DefaultString, 45, clRed, clWhite)), 0);
        EXPECT_EQ(image.text("String"), QString::fromUtf8("旋轉字串"));
        EXPECT_EQ(image.text("Angle"), "45");
        EXPECT_EQ(image.text("Font Color"), "clRed");
        EXPECT_EQ(image.text("Background Color"), "clWhite");
        EXPECT_EQ(image.text("Software"), "Tiltwriter") << "the program names itself as it does in every file";
    }

    // Drags the picture from the drawing area onto a window of another program, which takes the
    // drop and writes what it got to `dropped`.
    void DragOntoAnotherProgram(const QString &dropped) {
        const pid_t target = x_.Start(DROP_TARGET_EXE, {}, {"DROP_TARGET_FILE=" + dropped.toStdString()});
        const unsigned long targetWindow = x_.FindWindow("Drop target", 20);
        ASSERT_NE(targetWindow, 0u) << "the drop target did not open";
        int tx, ty, tw, th, left, top;
        x_.Geometry(targetWindow, tx, ty, tw, th);
        SurfaceOrigin(left, top);
        // Press inside the drawing area, move in steps past the drag distance and onto the target.
        x_.Run("xdotool mousemove " + std::to_string(left + 100) + " " + std::to_string(top + 100) + " mousedown 1");
        for (int step = 1; step <= 10; ++step) {
            const int x = left + 100 + (tx + tw / 2 - left - 100) * step / 10;
            const int y = top + 100 + (ty + th / 2 - top - 100) * step / 10;
            x_.Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1");
        }
        // Released once the target has accepted the drag: the pointer moves a pixel to and fro until
    // then, since the drag starts and its messages pass on the machine's time.
    int nudge = 1;
    ASSERT_TRUE(WaitUntil("the drop target accepting the drag", [&] {
        nudge = -nudge;
        x_.Run("xdotool mousemove_relative -- " + std::to_string(nudge) + " 0");
        return QFile::exists(dropped + ".accepted");
    })) << "the drag never reached the drop target";
    x_.Run("xdotool mouseup 1");
        const int status = x_.WaitForExit(target, 15);
        EXPECT_EQ(status, 0) << "the drop target took no drop";
    }

    QTemporaryDir folder_;
};

TEST_F(PictureExportE2eTest, CtrlSAndTheDialogDrivenFromTheKeyboardWriteThePng) {
    PressAt45InRed();
    Keys("ctrl+s");
    const unsigned long dialog = x_.FindWindow("Save Picture As", 20);
    ASSERT_NE(dialog, 0u) << "no file dialog opened";
    // Once the dialog has the keyboard, keys land in its name field, which has the focus with the
    // proposed name selected: typing replaces it.
    ASSERT_TRUE(KeyboardOn(dialog, "the file dialog"));
    const QString file = folder_.filePath("from-keys.png");
    x_.Run("xdotool type --delay 20 '" + file.toStdString() + "'");
    Keys("Return");
    ASSERT_TRUE(WaitUntil("the file " + file.toStdString() + " written", [&] { return QFile::exists(file); }));
    ExpectPressPng(ReadFile(file));
}

TEST_F(PictureExportE2eTest, CtrlShiftCPutsThePngOnTheClipboardForOtherPrograms) {
    PressAt45InRed();
    Keys("ctrl+shift+c");
    const QString file = folder_.filePath("pasted.png");
    // Another program asks the X clipboard for a PNG, as an image editor's paste does.
    ASSERT_TRUE(WaitUntil("a PNG on the clipboard", [&] {
        x_.Run("xclip -selection clipboard -t image/png -o > '" + file.toStdString() + "' 2>/dev/null");
        return !ReadFile(file).isEmpty();
    }));
    ExpectPressPng(ReadFile(file));
}

TEST_F(PictureExportE2eTest, DraggingThePictureOntoAnotherProgramDropsThePng) {
    PressAt45InRed();
    const QString dropped = folder_.filePath("dropped.png");
    DragOntoAnotherProgram(dropped);
    EXPECT_TRUE(ReadFile(dropped + ".types").contains("text/uri-list")) << "no file offered for a file manager";
    ExpectPressPng(ReadFile(dropped));
}

// However the program ends after a drag, the folder of the dragged picture's file goes with it.
struct Ending {
    const char *Name;
    int Signal; // 0: the window is closed
};

void PrintTo(const Ending &e, std::ostream *os) { *os << e.Name; }

class DragEndingTest : public PictureExportE2eTest, public ::testing::WithParamInterface<Ending> {
protected:
    void SetUp() override {
        // The program makes its temporary folders in a folder of the test's own.
        ASSERT_TRUE(temp_.isValid());
        const char *old = std::getenv("TMPDIR");
        oldTemp_ = old != nullptr ? old : "";
        setenv("TMPDIR", temp_.path().toLocal8Bit().constData(), 1);
        PictureExportE2eTest::SetUp();
    }
    void TearDown() override {
        PictureExportE2eTest::TearDown();
        if (oldTemp_.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", oldTemp_.c_str(), 1);
    }
    QStringList DragFolders() const { return QDir(temp_.path()).entryList({"tiltwriter-drag-*"}, QDir::Dirs | QDir::Hidden); }

    QTemporaryDir temp_;
    std::string oldTemp_;
};

TEST_P(DragEndingTest, TakesTheDraggedFilesFolderAlong) {
    PressAt45InRed();
    DragOntoAnotherProgram(folder_.filePath("dropped.png"));
    ASSERT_EQ(DragFolders().size(), 1) << "the drag made no folder for its file";
    int status = 0;
    if (GetParam().Signal == 0) {
        x_.RequestClose(window_);
        EXPECT_EQ(x_.WaitForExit(pid_, 10), 0);
    } else {
        ::kill(pid_, GetParam().Signal);
        ASSERT_EQ(::waitpid(pid_, &status, 0), pid_);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().Signal)
            << "the program did not end by the signal (status " << status << ")";
    }
    exited_ = true;
    EXPECT_TRUE(DragFolders().isEmpty()) << "left behind: " << DragFolders().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Endings, DragEndingTest,
                         ::testing::Values(Ending{"window_closed", 0}, Ending{"SIGTERM", SIGTERM}, Ending{"SIGHUP", SIGHUP}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
