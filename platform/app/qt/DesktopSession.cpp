#include "DesktopSession.h"
#include "app/Shell.h"

#include "runtime/ProcessName.h"
#include "runtime/Translation.h"
#include "win32/WinUser.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tw {

namespace {

struct Buffered {
    QtMsgType type;
    QString category, file, function, message;
    int line;
};
QList<Buffered> *startupMessages = nullptr;
std::string programName;
std::string desktopEntry;
bool displayNamed = false;
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t endingSignal = 0;
bool toolkitLeftStanding = false;
QtMessageHandler previousHandler = nullptr;

// Ends the process as a display that cannot be opened does: one line on standard error, status 1.
[[noreturn]] void EndWithoutWindow(const std::string &line) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), line.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Whether the fonts the toolkit reads hold a single font file: without one it draws every
// character, its own buttons' included, as an empty box.
bool ToolkitHasFonts() {
    FcConfig *config = FcConfigGetCurrent();
    if (config == nullptr) return false;
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet *fonts = FcConfigGetFonts(config, set);
        if (fonts != nullptr && fonts->nfont > 0) return true;
    }
    return false;
}

void HoldStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type != QtFatalMsg) {
        startupMessages->append({type, QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                                 QString::fromUtf8(context.function), message, context.line});
        return;
    }
    // The toolkit found no display it can use: say so in one line, in place of its abort.
    std::string line;
    if (!displayNamed) {
        line = Tr("cannot open a display: set DISPLAY or WAYLAND_DISPLAY");
    } else {
        // The toolkit's first reason, e.g. "could not connect to display :9".
        QString reason = startupMessages->isEmpty() ? message : startupMessages->first().message;
        line = FormatText(Tr("cannot open a display: %1"), {reason.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString()});
    }
    EndWithoutWindow(line);
}

bool Set(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// One fixed-size window on Wayland: while a maximised (or full-screen) state is pending, its
// size limits are lifted so that the compositor's size can be taken, and the state is left again
// at once; then the limits are put back.
class FixedSizeWindow : public QObject {
public:
    explicit FixedSizeWindow(QWindow *window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        connect(window, &QWindow::windowStateChanged, this, &FixedSizeWindow::StateChanged, Qt::DirectConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == window_ && event->type() == QEvent::Resize && lifted_) {
            if (static_cast<QResizeEvent *>(event)->size() != fixed_)
                QTimer::singleShot(0, this, [this] { window_->setWindowStates(Qt::WindowNoState); });
            else if (!(window_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                Restore();
        }
        return false;
    }

private:
    void StateChanged(Qt::WindowState state) {
        if (lifted_ || (state != Qt::WindowMaximized && state != Qt::WindowFullScreen)) return;
        if (window_->minimumSize() != window_->maximumSize()) return;
        fixed_ = window_->minimumSize();
        lifted_ = true;
        window_->setMinimumSize(QSize(0, 0));
        window_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // A compositor that does not maximise sends no new size: leave the state all the same.
        QTimer::singleShot(2000, this, [this] {
            if (!lifted_ || window_->size() != fixed_) return;
            window_->setWindowStates(Qt::WindowNoState);
            Restore();
        });
    }
    void Restore() {
        lifted_ = false;
        window_->setMinimumSize(fixed_);
        window_->setMaximumSize(fixed_);
    }

    QWindow *window_;
    bool lifted_ = false;
    QSize fixed_;
};

// Gives every top-level window its FixedSizeWindow when it is first shown.
class FixedSizeKeeper : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            QWindow *window = widget->isWindow() ? widget->windowHandle() : nullptr;
            if (window != nullptr && window->findChild<FixedSizeWindow *>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
                new FixedSizeWindow(window);
        }
        return false;
    }
};

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Only what is safe in a signal handler: the loop hears of the signal through the pipe. A second
// signal, while the program is still ending after the first, ends it at once.
void OnEndingSignal(int signal) {
    if (endingSignal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    endingSignal = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

DisplayOpening::DisplayOpening(int argc, char **argv, std::string entry) {
    if (argc > 0 && argv[0] != nullptr && *argv[0] != '\0') {
        programName = argv[0];
        programName = programName.substr(programName.rfind('/') + 1);
    } else {
        programName = ProcessName();
    }
    desktopEntry = std::move(entry);
    // A display named anywhere: the environment, or Qt's own options on the command line.
    displayNamed = Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
    for (int i = 1; i < argc && !displayNamed; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--") == 0) break;
        displayNamed = std::strcmp(arg, "-display") == 0 || std::strcmp(arg, "--display") == 0 ||
                       std::strcmp(arg, "-platform") == 0 || std::strcmp(arg, "--platform") == 0;
    }
    startupMessages = new QList<Buffered>;
    previousHandler = qInstallMessageHandler(HoldStartupMessage);
}

DisplayOpening::~DisplayOpening() { Opened(); }

void DisplayOpening::Opened() {
    if (startupMessages == nullptr) return;
    qInstallMessageHandler(previousHandler);
    QList<Buffered> messages = std::move(*startupMessages);
    delete startupMessages;
    startupMessages = nullptr;
    for (const Buffered &m : messages) {
        const QByteArray category = m.category.toUtf8(), file = m.file.toUtf8(), function = m.function.toUtf8();
        QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), m.line,
                                   function.isEmpty() ? nullptr : function.constData(),
                                   category.isEmpty() ? nullptr : category.constData());
        qt_message_output(m.type, context, m.message);
    }
    if (qApp == nullptr) return;
    if (!desktopEntry.empty()) QGuiApplication::setDesktopFileName(QString::fromStdString(desktopEntry));
    // The application's name, which X11 gives its windows as their class, is the executable's own
    // as the system resolves it, as the title is: "Tiltwriter" also when the lower-case link
    // started it, so that the desktop still matches the window with its menu entry.
    QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void RefuseDisplayWithoutWindow() {
    // The toolkit paints widgets only in 15-bit colour or more; on fewer it paints nothing, or
    // crashes in the middle of painting a text field.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && screen->depth() < 15)
        EndWithoutWindow(FormatText(Tr("cannot draw on the display: it shows %1-bit colour, and the window needs "
                                       "15-bit colour or more"),
                                    {std::to_string(screen->depth())}));
    if (!ToolkitHasFonts())
        EndWithoutWindow(Tr("no font is installed, so the window cannot show any text: install one (the package "
                            "fonts-arphic-ukai provides the Kai face the program draws with)"));
}

std::unique_ptr<QObject> KeepFixedSizes() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    auto keeper = std::make_unique<FixedSizeKeeper>();
    qApp->installEventFilter(keeper.get());
    return keeper;
}

std::unique_ptr<QObject> EndOnSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // As closing the main window does, and every dialog or box open over it closes too.
        PostQuitMessage(0);
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : EndingSignals) ::sigaction(signal, &action, nullptr);
    return notifier;
}

bool ToolkitHangsWhenDestroyed() {
    return qApp != nullptr && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void LeaveToolkitStanding() { toolkitLeftStanding = true; }

int EndProcess(int status) {
    if (endingSignal != 0) {
        // Everything is taken down: now the process ends by the signal, as whoever sent it expects.
        std::fflush(nullptr);
        std::signal(endingSignal, SIG_DFL);
        std::raise(endingSignal);
        return 128 + endingSignal;
    }
    if (!toolkitLeftStanding) return status;
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace tw
