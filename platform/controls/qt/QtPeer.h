#pragma once

#include "QtBridge.h"
#include "controls/HandlerGuard.h"
#include "controls/Peers.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace tw {

// Nothing to tell: the sink of a peer that reports nothing.
struct NoEvents {};

Qt::FocusReason ToQtFocusReason(FocusReason reason);

// For the drop-down boxes, whose field is drawn in the base colour: the rest of the widget, round
// the frame, is filled with the background colour too.
void FillAroundFrame(QWidget &widget, std::optional<TColor> background);

// What every Qt peer does: it owns its widget and holds the one back-pointer to its control (the
// control's events interface). The back-pointer is cut (Detach, and first thing in the destructor)
// before the widget goes, so no signal of a dying widget reaches the control. Calls into the control run through the handler
// guard: no exception may cross into the toolkit.
template <class Interface, class Events = NoEvents>
class QtPeer : public Interface {
public:
    QtPeer(std::unique_ptr<QWidget> widget, Events *events) : widget_(std::move(widget)), events_(events) {
        widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ~QtPeer() override {
        events_ = nullptr;
        widget_.reset();
    }

    void Detach() override { events_ = nullptr; }
    NativeWidget Widget() const override { return widget_.get(); }

    void SetParent(ControlPeer *parent) override { widget_->setParent(parent != nullptr ? parent->Widget() : nullptr); }
    void SetBounds(int left, int top, int width, int height) override { widget_->setGeometry(left, top, width, height); }
    void SetVisible(bool visible) override { widget_->setVisible(visible); }
    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    void SetFont(const TFont &font) override { widget_->setFont(ToQFont(font)); }
    void SetColors(TColor text, std::optional<TColor> background) override {
        QPalette palette = widget_->palette();
        const QColor textColor = ToQColor(text);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, textColor);
            palette.setColor(group, QPalette::Text, textColor);
            palette.setColor(group, QPalette::ButtonText, textColor);
        }
        if (background) {
            palette.setColor(widget_->backgroundRole(), ToQColor(*background));
            if (widget_->backgroundRole() == QPalette::Window) widget_->setAutoFillBackground(true);
        }
        widget_->setPalette(palette);
    }
    AnsiString AccessibleName() const override { return FromQString(widget_->accessibleName()); }
    void SetAccessibleName(const AnsiString &name) override { widget_->setAccessibleName(ToQString(name)); }
    bool HasFocus() const override {
        const QWidget *focus = QApplication::focusWidget();
        return focus != nullptr && (focus == widget_.get() || widget_->isAncestorOf(focus));
    }
    void SetFocus(FocusReason reason) override { widget_->setFocus(ToQtFocusReason(reason)); }

protected:
    // Tells the control, when it still listens.
    template <class Call>
    void Tell(Call call) const {
        if (Events *events = events_) Guarded([&] { call(*events); });
    }
    Events *EventsOrNull() const { return events_; }
    template <class W>
    W &As() const { return static_cast<W &>(*widget_); }

private:
    std::unique_ptr<QWidget> widget_;
    Events *events_;
};

} // namespace tw
