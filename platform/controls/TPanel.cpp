#include "TPanel.h"

#include "StoredProperties.h"

#include "Accessibility.h"
#include "QtBridge.h"

#include <QFrame>
#include <QPainter>

namespace {

class PanelWidget : public QFrame {
public:
    PanelWidget() {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setLineWidth(1);
        setFocusPolicy(Qt::NoFocus);
    }
    QString caption;

protected:
    void paintEvent(QPaintEvent *event) override {
        QFrame::paintEvent(event);
        if (caption.isEmpty()) return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignCenter, caption);
    }
};

} // namespace

TPanel::TPanel(TComponent *owner) : TWinControl(owner) {
    SetFillsBackground(true);
    SetWidget(std::make_unique<PanelWidget>());
    tw::SetAccessibleKind(Widget(), tw::AccessibleKind::Panel);
    SetBounds(GetLeft(), GetTop(), 185, 41);
}

void TPanel::SetText(const AnsiString &value) {
    TWinControl::SetText(value);
    auto *panel = static_cast<PanelWidget *>(Widget());
    panel->caption = tw::ToQString(value);
    NameFromLabel(value);
    panel->update();
}

void TPanel::SetBevelOuter(TBevelCut value) {
    bevelOuter_ = value;
    auto *panel = static_cast<PanelWidget *>(Widget());
    panel->setFrameShape(value == bvNone ? QFrame::NoFrame : QFrame::Panel);
    panel->setFrameShadow(value == bvLowered ? QFrame::Sunken : QFrame::Raised);
}

// The properties a layout may store for a TPanel (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TPanel::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Caption", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"BevelOuter",
         [](TControl &c, const tw::StoredValue &v) {
             tw::As<TPanel>(c).SetBevelOuter(v.Enum<TBevelCut>({{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}}));
         }},
        {"DoubleBuffered", [](TControl &c, const tw::StoredValue &v) { tw::As<TPanel>(c).SetDoubleBuffered(v.Bool()); }},
    }};
    return table;
}

const tw::StoredProperties &TPanel::Stored() const { return StoredTable(); }
