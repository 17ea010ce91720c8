#include "QtPeer.h"

#include "controls/TEdit.h"
#include "runtime/Exception.h"
#include "runtime/Translation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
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

// How many characters the text holds as the user counts them: a character outside the Basic
// Multilingual Plane (an emoji, a rare ideograph) is one, though it takes two UTF-16 units.
qsizetype Characters(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) --count;
    return count;
}

// Whether the line edit takes the key's text as typed text, as it decides that: printable text
// (or a format character such as a zero-width joiner), not with Ctrl alone or Ctrl+Shift, which
// are its own shortcuts.
bool TypesText(const QKeyEvent &event) {
    const QString text = event.text();
    if (text.isEmpty()) return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// How many UTF-16 units a change from one text to the other removed and inserted.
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

    // The ways of pasting and typing are checked before the line edit takes the text, so that a
    // refused paste of a long text never costs its layout, and a refused change never reaches the
    // line edit: its text and its undo history stay exactly as they were.
    void keyPressEvent(QKeyEvent *event) override {
        if (event == QKeySequence::Paste && !isReadOnly()) {
            event->accept();
            Paste();
            return;
        }
        if (!isReadOnly() && TypesText(*event) && !Fits(event->text(), selectedText())) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent *event) override {
        if (!isReadOnly() && !event->commitString().isEmpty()) {
            QString replaced = selectedText();
            if (replaced.isEmpty() && event->replacementLength() > 0)
                replaced = text().mid(cursorPosition() + event->replacementStart(), event->replacementLength());
            if (!Fits(event->commitString(), replaced)) {
                // The composition ends without its text, as if it had been cancelled.
                QInputMethodEvent cancelled;
                QLineEdit::inputMethodEvent(&cancelled);
                event->accept();
                return;
            }
        }
        QLineEdit::inputMethodEvent(event);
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
        if (!moveWithin && event->mimeData() != nullptr && !Fits(event->mimeData()->text(), QString())) {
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
        const QString replaced = selectedText();
        if (!Fits(text, replaced)) return;
        const QString before = this->text();
        insert(text);
        // The line edit records every character removed and inserted, also where the text ends
        // up the same; a change of the text is counted where it is announced.
        if (this->text() == before) Record(static_cast<int>(replaced.size() + text.size()));
    }

    bool Fits(QClipboard::Mode mode) { return Fits(QApplication::clipboard()->text(mode), selectedText()); }

    // Whether inserting text in place of the replaced text keeps the line within the limit.
    bool Fits(const QString &inserted, const QString &replaced) {
        const qsizetype current = Characters(this->text());
        const qsizetype after = current - Characters(replaced) + Characters(inserted);
        if (after <= TEdit::MaxInputLength || after <= current) return true;
        Refuse(after);
        return false;
    }

    // Counts changes the undo history has recorded; once they pass the budget, it is dropped.
    void Record(int changed) {
        changed_ += changed;
        if (changed_ > TEdit::UndoBudget && !dropUndoQueued_) {
            dropUndoQueued_ = true;
            QTimer::singleShot(0, this, [this] { DropUndoHistory(); });
        }
    }

    static void Refuse(qsizetype length) {
        ReportWhenUnwound(std::make_exception_ptr(Exception(FormatText(
            AnsiTr("The text is too long: this field holds at most %1 characters, and the change would make it %2."),
            {std::to_string(TEdit::MaxInputLength), std::to_string(length)}))));
    }

    // Every other way in (assistive technology, whatever the checks above do not foresee) is
    // checked here: a change that grows the line beyond the limit is undone at once.
    void TextChanged(const QString &text) {
        if (inside_) {
            shown_ = text;
            return;
        }
        const qsizetype characters = Characters(text);
        if (characters > TEdit::MaxInputLength && characters > Characters(shown_)) {
            const int cursor = std::clamp(cursorPosition() - static_cast<int>(text.size() - shown_.size()), 0,
                                          static_cast<int>(shown_.size()));
            Replace(shown_);
            setCursorPosition(cursor);
            Refuse(characters);
            return;
        }
        Record(ChangedLength(shown_, text));
        shown_ = text;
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
