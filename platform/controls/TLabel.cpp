#include "TLabel.h"

#include "QtBridge.h"

#include <QFontMetrics>
#include <QLabel>

TLabel::TLabel(TComponent *owner) : TGraphicControl(owner) {
    auto widget = std::make_unique<QLabel>();
    widget->setTextFormat(Qt::PlainText);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setWordWrap(false);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setContentsMargins(0, 0, 0, 0);
    widget->setMargin(0);
    widget->setIndent(0);
    SetWidget(std::move(widget));
    SetBounds(GetLeft(), GetTop(), 65, 17);
}

TLabel::~TLabel() { Unlink(); }

void TLabel::SetText(const AnsiString &value) {
    TGraphicControl::SetText(value);
    static_cast<QLabel *>(Widget())->setText(tw::ToQString(value));
    AdjustSize();
}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustSize();
}

void TLabel::Loaded() { AdjustSize(); }

void TLabel::AdjustSize() {
    if (!autoSize_ || IsLoading() || Widget() == nullptr) return;
    const QFontMetrics metrics(Widget()->font());
    const QString text = static_cast<QLabel *>(Widget())->text();
    SetBounds(GetLeft(), GetTop(), metrics.horizontalAdvance(text), metrics.height());
}
