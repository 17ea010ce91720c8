/*
 * Shows a caption as one line of plain text and measures it for the control; it reports no events,
 * so the base gets a null pointer.
 */
#include "QtPeer.h"

#include <QFontMetrics>
#include <QLabel>

namespace tw {

namespace {

class QtLabelPeer : public QtPeer<LabelPeer> {
public:
    QtLabelPeer() : QtPeer(std::make_unique<QLabel>(), nullptr) {
        QLabel &label = As<QLabel>();
        // Keeps markup in a caption from being rendered as rich text.
        label.setTextFormat(Qt::PlainText);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label.setWordWrap(false);
        label.setFocusPolicy(Qt::NoFocus);
        // Without margins or indent the text starts in the widget's corner, so TextExtent needs no
        // allowance for them.
        label.setContentsMargins(0, 0, 0, 0);
        label.setMargin(0);
        label.setIndent(0);
    }
    void SetCaption(const AnsiString &caption) override { As<QLabel>().setText(ToQString(caption)); }
    void SetBuddy(ControlPeer *buddy) override { As<QLabel>().setBuddy(buddy != nullptr ? buddy->Widget() : nullptr); }
    // An empty caption has width 0 but still the height of a line.
    TPoint TextExtent() const override {
        const QFontMetrics metrics(Widget()->font());
        return {metrics.horizontalAdvance(As<QLabel>().text()), metrics.height()};
    }
};

} // namespace

std::unique_ptr<LabelPeer> NewLabelPeer() { return std::make_unique<QtLabelPeer>(); }

} // namespace tw
