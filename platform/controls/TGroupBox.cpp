#include "TGroupBox.h"

#include "StoredProperties.h"

#include "QtBridge.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>

namespace {

// An etched frame whose top line runs through the middle of the caption, the caption on the
// box's own colour at the top left.
class GroupBoxWidget : public QGroupBox {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        const int w = width();
        const int h = height();
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(0, top, w - 2, h - top - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(1, top + 1, w - 3, top + 1);
        painter.drawLine(1, top + 1, 1, h - 3);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.drawLine(w - 1, top, w - 1, h - 1);
        const QString caption = title();
        if (caption.isEmpty()) return;
        const QRect text(8, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
        painter.fillRect(text, palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
};

} // namespace

TGroupBox::TGroupBox(TComponent *owner) : TWinControl(owner) {
    auto widget = std::make_unique<GroupBoxWidget>();
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setFlat(false);
    SetWidget(std::move(widget));
    SetBounds(GetLeft(), GetTop(), 185, 105);
}

void TGroupBox::SetText(const AnsiString &value) {
    TWinControl::SetText(value);
    static_cast<QGroupBox *>(Widget())->setTitle(tw::ToQString(value));
}

// The properties a layout may store for a TGroupBox (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TGroupBox::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
    }};
    return table;
}

const tw::StoredProperties &TGroupBox::Stored() const { return StoredTable(); }
