// What the controls take from the toolkit beside their widgets: font metrics, the screen, the
// event loop.
#include "QtPeer.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

namespace tw {

Qt::FocusReason ToQtFocusReason(FocusReason reason) {
    switch (reason) {
    case FocusReason::Tab: return Qt::TabFocusReason;
    case FocusReason::Backtab: return Qt::BacktabFocusReason;
    case FocusReason::Mouse: return Qt::MouseFocusReason;
    case FocusReason::ActiveWindow: return Qt::ActiveWindowFocusReason;
    case FocusReason::Other: break;
    }
    return Qt::OtherFocusReason;
}

void FillAroundFrame(QWidget &widget, std::optional<TColor> background) {
    if (!background) return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ToQColor(*background));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

int TextHeightOfZero(const TFont &font) { return QFontMetrics(ToQFont(font)).height(); }

// A point that lies on no screen falls back to the primary one, and with no screen at all the
// answer is a default rectangle. Right and bottom are exclusive edges, so they come from the size:
// a width of 1920 from 0 gives 1920, where QRect::right() would say 1919.
TRect AvailableScreenArea(int x, int y) {
    const QScreen *screen = QGuiApplication::screenAt(QPoint(x, y));
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

// The task runs in a later turn of the application object's event loop, not inside this call.
// Without an application object the task is dropped and the answer is false.
bool PostToEventLoop(std::function<void()> task) {
    if (QCoreApplication::instance() == nullptr) return false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    return true;
}

} // namespace tw
