#include "TEdit.h"

#include "StoredProperties.h"

#include "HandlerGuard.h"
#include "QtBridge.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <limits>

namespace {

class EditWidget : public QLineEdit {
public:
    EditWidget() {
        setMaxLength(std::numeric_limits<int>::max());
        setFocusPolicy(Qt::StrongFocus);
        setFrame(true);
    }

protected:
    void focusInEvent(QFocusEvent *event) override {
        QLineEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason) selectAll();
    }
};

} // namespace

TEdit::TEdit(TComponent *owner) : TWinControl(owner) {
    SetFillsBackground(true);
    SetColor(clWindow);
    auto widget = std::make_unique<EditWidget>();
    auto *edit = widget.get();
    SetWidget(std::move(widget));
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 121, 21);
    connections_ += QObject::connect(edit, &QLineEdit::textChanged, [this](const QString &text) {
        if (!settingText_) tw::Guarded([&] { text_ = tw::FromQString(text); });
    });
}

void TEdit::SetText(const AnsiString &value) {
    if (value == text_) return;
    text_ = value;
    settingText_ = true;
    static_cast<QLineEdit *>(Widget())->setText(tw::ToQString(value));
    settingText_ = false;
}

// The properties a layout may store for a TEdit (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TEdit::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Text", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
    }};
    return table;
}

const tw::StoredProperties &TEdit::Stored() const { return StoredTable(); }
