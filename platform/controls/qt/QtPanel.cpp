/*
 * Draws the two container controls, a bevelled panel with a centred caption and an etched group
 * box with its caption in the top line. Each peer passes its caption to its widget, whose
 * paintEvent draws it with the palette's colours. Neither peer reports events.
 */
#include "Accessibility.h"
#include "QtPeer.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>

namespace tw {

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
        // The frame goes first; the caption is then centred in the area inside it.
        QFrame::paintEvent(event);
        if (caption.isEmpty()) return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignCenter, caption);
    }
};

class QtPanelPeer : public QtPeer<PanelPeer> {
public:
    QtPanelPeer() : QtPeer(std::make_unique<PanelWidget>(), nullptr) { SetAccessibleKind(Widget(), AccessibleKind::Panel); }
    void SetCaption(const AnsiString &caption) override {
        As<PanelWidget>().caption = ToQString(caption);
        // The caption is a plain field, so Qt does not know that it changed and has to be asked
        // for a repaint.
        Widget()->update();
    }
    void SetBevel(TBevelCut bevel) override {
        auto &panel = As<PanelWidget>();
        panel.setFrameShape(bevel == bvNone ? QFrame::NoFrame : QFrame::Panel);
        panel.setFrameShadow(bevel == bvLowered ? QFrame::Sunken : QFrame::Raised);
    }
};

// An etched frame whose top line runs through the middle of the caption, the caption on the
// box's own colour at the top left.
class GroupBoxWidget : public QGroupBox {
protected:
    // Does not call QGroupBox::paintEvent, so the style draws neither frame nor title here.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        const int w = width();
        const int h = height();
        painter.setPen(palette().color(QPalette::Dark));
        // An outline one pixel wide covers one pixel more than the width and height given. With a
        // font height of 16 and a box of 100 by 60, top is 8 and the dark frame spans x 0 to 98
        // and y 8 to 58. The light lines run inside it at y 9 and x 1, and outside it at y 59 and
        // x 99, which gives the etched look.
        painter.drawRect(0, top, w - 2, h - top - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(1, top + 1, w - 3, top + 1);
        painter.drawLine(1, top + 1, 1, h - 3);
        painter.drawLine(0, h - 1, w - 1, h - 1);
        painter.drawLine(w - 1, top, w - 1, h - 1);
        const QString caption = title();
        if (caption.isEmpty()) return;
        // Two pixels of padding on either side of the caption.
        const QRect text(8, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
        // Comes after the frame, because the fill interrupts the top line behind the caption.
        painter.fillRect(text, palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
};

class QtGroupBoxPeer : public QtPeer<GroupBoxPeer> {
public:
    QtGroupBoxPeer() : QtPeer(std::make_unique<GroupBoxWidget>(), nullptr) {
        Widget()->setFocusPolicy(Qt::NoFocus);
        As<QGroupBox>().setFlat(false);
    }
    void SetCaption(const AnsiString &caption) override { As<QGroupBox>().setTitle(ToQString(caption)); }
};

} // namespace

std::unique_ptr<PanelPeer> NewPanelPeer() { return std::make_unique<QtPanelPeer>(); }
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer() { return std::make_unique<QtGroupBoxPeer>(); }

} // namespace tw
