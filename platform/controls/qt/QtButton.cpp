#include "QtPeer.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tw {

namespace {

// Enter and Space press the button while it has the focus; it is never the window's default
// button, so Enter elsewhere does not press it.
class ButtonWidget : public QPushButton {
public:
    ButtonWidget() {
        setAutoDefault(false);
        setDefault(false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class QtButtonPeer : public QtPeer<ButtonPeer, ButtonEvents> {
public:
    explicit QtButtonPeer(ButtonEvents &events) : QtPeer(std::make_unique<ButtonWidget>(), &events) {
        QObject::connect(&As<QPushButton>(), &QPushButton::clicked, Widget(), [this] { Tell([](ButtonEvents &e) { e.Clicked(); }); });
    }
    void SetCaption(const AnsiString &caption) override { As<QPushButton>().setText(ToQString(caption)); }
};

} // namespace

std::unique_ptr<ButtonPeer> NewButtonPeer(ButtonEvents &events) { return std::make_unique<QtButtonPeer>(events); }

} // namespace tw
