#include "QtPeer.h"

#include "controls/TEdit.h"
#include "runtime/Exception.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <string>

namespace tw {

namespace {

// How many characters a change from one text to the other removed and inserted.
int ChangedLength(const QString &before, const QString &after) {
    const auto shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    return static_cast<int>((before.size() - prefix - suffix) + (after.size() - prefix - suffix));
}

class EditWidget : public QLineEdit {
public:
    EditWidget() {
        setMaxLength(std::numeric_limits<int>::max());
        setFocusPolicy(Qt::StrongFocus);
        setFrame(true);
        // Connected before the control's own slot, so that a refused change is undone before the
        // control reads the text.
        connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { TextChanged(text); });
    }

protected:
    void focusInEvent(QFocusEvent *event) override {
        QLineEdit::focusInEvent(event);
        // Coming back from a menu (the field's own context menu) or from another window is not
        // entering the field: the selection stays as it was, or a Paste from the menu would
        // replace the whole text.
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) selectAll();
    }

    // The ways of pasting are checked before the line edit takes the text, so that a refused
    // paste of a long text never costs its layout.
    void keyPressEvent(QKeyEvent *event) override {
        if (event == QKeySequence::Paste && !isReadOnly()) {
            event->accept();
            Paste();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection() && !Fits(QClipboard::Selection)) {
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    void dropEvent(QDropEvent *event) override {
        const bool moveWithin = event->source() == this && event->dropAction() == Qt::MoveAction;
        if (!moveWithin && event->mimeData() != nullptr && !Fits(event->mimeData()->text(), 0)) {
            event->ignore();
            return;
        }
        QLineEdit::dropEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override {
        QMenu *menu = createStandardContextMenu();
        if (menu == nullptr) return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The menu's Paste is the action connected to paste(): it is checked like the keys.
        for (QAction *action : menu->actions()) {
            const bool isPaste = QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste) |
                                 QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
            if (!isPaste) continue;
            connect(action, &QAction::triggered, this, [this] { Paste(); });
        }
        menu->popup(event->globalPos());
    }

private:
    // What paste() does, with the clipboard read once and its text checked first.
    void Paste() {
        const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
        if (text.isEmpty() && !hasSelectedText()) return;
        if (Fits(text, static_cast<int>(selectedText().size()))) insert(text);
    }

    bool Fits(QClipboard::Mode mode) {
        const QString text = QApplication::clipboard()->text(mode);
        return Fits(text, static_cast<int>(selectedText().size()));
    }

    // Whether inserting text in place of `replaced` characters keeps the line within the limit.
    bool Fits(const QString &inserted, int replaced) {
        const qsizetype current = this->text().size();
        const qsizetype after = current - replaced + inserted.size();
        if (after <= TEdit::MaxInputLength || after <= current) {
            // The line edit records every character removed and inserted, even where the text
            // ends up the same.
            changed_ += replaced + static_cast<int>(inserted.size());
            return true;
        }
        Refuse(after);
        return false;
    }

    static void Refuse(qsizetype length) {
        ReportWhenUnwound(std::make_exception_ptr(Exception(
            "The text is too long: this field holds at most " + std::to_string(TEdit::MaxInputLength) +
            " characters, and the change would make it " + std::to_string(length) + ".")));
    }

    // Every other way in (an input method, a typed key, assistive technology) is checked here:
    // a change that grows the line beyond the limit is undone at once.
    void TextChanged(const QString &text) {
        if (inside_) {
            shown_ = text;
            return;
        }
        if (text.size() > TEdit::MaxInputLength && text.size() > shown_.size()) {
            const int cursor = std::clamp(cursorPosition() - static_cast<int>(text.size() - shown_.size()), 0,
                                          static_cast<int>(shown_.size()));
            Replace(shown_);
            setCursorPosition(cursor);
            Refuse(text.size());
            return;
        }
        changed_ += ChangedLength(shown_, text);
        shown_ = text;
        if (changed_ > TEdit::UndoBudget && !dropUndoQueued_) {
            dropUndoQueued_ = true;
            QTimer::singleShot(0, this, [this] { DropUndoHistory(); });
        }
    }

    // Setting the text anew is the only way the line edit offers to forget its undo history.
    void DropUndoHistory() {
        dropUndoQueued_ = false;
        changed_ = 0;
        const int cursor = cursorPosition();
        const int start = selectionStart();
        const int length = static_cast<int>(selectedText().size());
        Replace(text());
        if (length > 0 && cursor == start) setSelection(start + length, -length);
        else if (length > 0) setSelection(start, length);
        else setCursorPosition(cursor);
    }

public:
    // Sets the text as the program does: whatever its length, and without counting it as a change.
    void Replace(const QString &text) {
        inside_ = true;
        setText(text);
        inside_ = false;
    }

private:
    QString shown_;
    int changed_ = 0;
    bool inside_ = false;
    bool dropUndoQueued_ = false;
};


class QtEditPeer : public QtPeer<EditPeer, EditEvents> {
public:
    explicit QtEditPeer(EditEvents &events) : QtPeer(std::make_unique<EditWidget>(), &events) {
        // The widget's text, not the signal's: a refused change has been undone by now.
        QObject::connect(&As<EditWidget>(), &QLineEdit::textChanged, Widget(), [this](const QString &) {
            if (!settingText_) Tell([this](EditEvents &e) { e.TextChanged(FromQString(As<EditWidget>().text())); });
        });
    }
    void SetText(const AnsiString &text) override {
        settingText_ = true;
        As<EditWidget>().Replace(ToQString(text));
        settingText_ = false;
    }

private:
    bool settingText_ = false;
};

} // namespace

std::unique_ptr<EditPeer> NewEditPeer(EditEvents &events) { return std::make_unique<QtEditPeer>(events); }

} // namespace tw
