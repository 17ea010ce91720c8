/*
 * Runs a form's top-level window: the peer sets its caption, border, place and visibility, and
 * hands closing and Tab back to the form as events. FormWidget overrides the two Qt handlers and
 * calls the functions that the peer's constructor puts into it.
 */
#include "Accessibility.h"
#include "QtPeer.h"

#include <QCloseEvent>
#include <QWidget>

namespace tw {

namespace {

// The window of a form: it reports the user's close to the form and lets the form decide where
// Tab goes.
class FormWidget : public QWidget {
public:
    std::function<void()> Closed;
    std::function<void(bool next)> TabPressed;

protected:
    void closeEvent(QCloseEvent *event) override {
        event->accept();
        // Qt hides the window only after this handler returns, so it is still visible while Closed
        // runs, and Closed cannot refuse the close.
        if (Closed) Closed();
    }
    bool focusNextPrevChild(bool next) override {
        if (TabPressed) TabPressed(next);
        // True tells Qt that the focus has been dealt with, so Qt's own tab order is not used,
        // even when TabPressed is empty.
        return true;
    }
};

class QtFormPeer : public QtPeer<FormPeer, FormEvents> {
public:
    explicit QtFormPeer(FormEvents &events) : QtPeer(std::make_unique<FormWidget>(), &events) {
        auto &window = As<FormWidget>();
        window.Closed = [this] { Tell([](FormEvents &e) { e.WindowClosed(); }); };
        window.TabPressed = [this](bool next) { Tell([next](FormEvents &e) { e.SelectNext(next); }); };
        SetAccessibleKind(Widget(), AccessibleKind::Window);
    }

    void SetCaption(const AnsiString &caption) override { Widget()->setWindowTitle(ToQString(caption)); }

    void SetBorder(TFormBorderStyle style, TBorderIcons icons) override {
        QWidget *w = Widget();
        // CustomizeWindowHint switches off the default title bar hints, so each wanted part has to
        // be named below.
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
        if (style == bsNone) {
            flags |= Qt::FramelessWindowHint;
        } else {
            flags |= Qt::WindowTitleHint;
            if (icons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // With all three icons, bsSizeable gets the system menu, close, minimize and maximize
            // buttons; bsDialog gets only the first two, and a fixed-size frame on Windows.
            const bool dialog = style == bsDialog || style == bsToolWindow || style == bsSizeToolWin;
            if (!dialog && icons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
            if (!dialog && icons.Contains(biMaximize) && (style == bsSizeable)) flags |= Qt::WindowMaximizeButtonHint;
            if (style != bsSizeable && style != bsSizeToolWin) flags |= Qt::MSWindowsFixedSizeDialogHint;
        }
        // setWindowFlags hides the window, so its visibility is read first and restored
        // afterwards.
        const bool visible = w->isVisible();
        w->setWindowFlags(flags);
        if (visible) w->show();
    }

    void SetPlacement(int left, int top, int clientWidth, int clientHeight, bool fixedSize) override {
        QWidget *w = Widget();
        w->move(left, top);
        if (fixedSize) {
            w->setFixedSize(clientWidth, clientHeight);
        } else {
            // setFixedSize pins both limits to one size; unless they are opened again first,
            // resize could not leave that size.
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->resize(clientWidth, clientHeight);
        }
    }

    TPoint FrameExtent() const override {
        const QWidget *w = Widget();
        return {w->frameGeometry().width() - w->width(), w->frameGeometry().height() - w->height()};
    }

    void Show() override {
        QWidget *w = Widget();
        w->show();
        w->raise();
        w->activateWindow();
    }
    void Hide() override { Widget()->hide(); }
    // Passes through closeEvent, so Closed runs here as well, which it does not for Hide.
    void Close() override { Widget()->close(); }
};

} // namespace

std::unique_ptr<FormPeer> NewFormPeer(FormEvents &events) { return std::make_unique<QtFormPeer>(events); }

} // namespace tw
