#include "DesktopSession.h"
#include "app/Shell.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tw {

namespace {

struct Buffered {
    QtMsgType type;
    QString category, file, function, message;
    int line;
};
QList<Buffered> *startupMessages = nullptr;
std::string programName = "Tiltwriter";
bool displayNamed = false;
bool toolkitLeftStanding = false;
QtMessageHandler previousHandler = nullptr;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type != QtFatalMsg) {
        startupMessages->append({type, QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                                 QString::fromUtf8(context.function), message, context.line});
        return;
    }
    // The toolkit found no display it can use: say so in one line, in place of its abort.
    std::string line;
    if (!displayNamed) {
        line = "cannot open a display: set DISPLAY or WAYLAND_DISPLAY";
    } else {
        // The toolkit's first reason, e.g. "could not connect to display :9".
        QString reason = startupMessages->isEmpty() ? message : startupMessages->first().message;
        line = "cannot open a display: " + reason.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
    }
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), line.c_str());
    std::fflush(stderr);
    std::_Exit(1);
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

} // namespace

DisplayOpening::DisplayOpening(int argc, char **argv) {
    if (argc > 0 && argv[0] != nullptr && *argv[0] != '\0') {
        programName = argv[0];
        programName = programName.substr(programName.rfind('/') + 1);
    }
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
    if (qApp != nullptr) QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
}

std::unique_ptr<QObject> KeepFixedSizes() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    auto keeper = std::make_unique<FixedSizeKeeper>();
    qApp->installEventFilter(keeper.get());
    return keeper;
}

bool ToolkitHangsWhenDestroyed() {
    return qApp != nullptr && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void LeaveToolkitStanding() { toolkitLeftStanding = true; }

int EndProcess(int status) {
    if (!toolkitLeftStanding) return status;
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace tw
