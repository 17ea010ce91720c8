#include "TButton.h"

#include "StoredProperties.h"

#include "HandlerGuard.h"
#include "QtBridge.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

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

} // namespace

TButton::TButton(TComponent *owner) : TWinControl(owner) {
    auto widget = std::make_unique<ButtonWidget>();
    auto *button = widget.get();
    SetWidget(std::move(widget));
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 75, 25);
    connections_ += QObject::connect(button, &QPushButton::clicked, [this] { tw::Guarded([this] { Click(); }); });
}

void TButton::SetText(const AnsiString &value) {
    TWinControl::SetText(value);
    static_cast<QPushButton *>(Widget())->setText(tw::ToQString(value));
}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

// The properties a layout may store for a TButton (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TButton::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"OnClick", [](TControl &c, const tw::StoredValue &v) { tw::As<TButton>(c).OnClick = v.Handler(); }},
    }};
    return table;
}

const tw::StoredProperties &TButton::Stored() const { return StoredTable(); }
