/*
 * Puts an editable Qt combo box behind the ComboBoxPeer interface and leaves completion to the
 * control. A key first reaches ComboEdit, which announces it before the line edit acts; the line
 * edit's signals then report the new text. The combo's own signals report the list, one for a
 * change of index and one for a choice by the user. In the other direction, the peer's setters
 * write entries, index, text and selection to the widget.
 */
#include "Accessibility.h"
#include "QtPeer.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <functional>

namespace tw {

namespace {

// The field of the combo box; it tells the control what the text looked like before each edit,
// so that the control can tell typing (which completes) from deleting (which does not).
class ComboEdit : public QLineEdit {
public:
    // Runs for any key, also one that only moves the cursor, so a call need not be followed by a
    // change of the text.
    std::function<void()> BeforeEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (BeforeEdit) BeforeEdit();
        QLineEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent *event) override {
        if (BeforeEdit) BeforeEdit();
        QLineEdit::inputMethodEvent(event);
    }
};

class ComboWidget : public QComboBox {
public:
    ComboWidget() {
        setEditable(true);
        setLineEdit(new ComboEdit);
        // With another policy, Enter in the field could add the typed text to the list.
        setInsertPolicy(QComboBox::NoInsert);
        // Has to follow setLineEdit, which gives the field a default completer.
        setCompleter(nullptr);
        setMaxVisibleItems(8);
        setFocusPolicy(Qt::StrongFocus);
        setDuplicatesEnabled(true);
    }
};

class QtComboBoxPeer : public QtPeer<ComboBoxPeer, ComboBoxEvents> {
public:
    explicit QtComboBoxPeer(ComboBoxEvents &events) : QtPeer(std::make_unique<ComboWidget>(), &events) {
        QComboBox &combo = Combo();
        combo.setBackgroundRole(QPalette::Base);
        // The cast holds because ComboWidget's constructor installed a ComboEdit.
        auto *edit = static_cast<ComboEdit *>(combo.lineEdit());
        edit->BeforeEdit = [this] { Tell([](ComboBoxEvents &e) { e.BeforeFieldEdit(); }); };
        // Qt emits textEdited for the user's edits only, but textChanged also after setText, so a
        // text set by the program can reach FieldChanged but not FieldEdited.
        QObject::connect(edit, &QLineEdit::textEdited, Widget(),
                         [this](const QString &text) { Tell([&](ComboBoxEvents &e) { e.FieldEdited(text.toStdU16String()); }); });
        QObject::connect(edit, &QLineEdit::textChanged, Widget(), [this] { Tell([](ComboBoxEvents &e) { e.FieldChanged(); }); });
        // Not guarded: it only records the index.
        QObject::connect(&combo, &QComboBox::currentIndexChanged, Widget(), [this](int index) {
            if (ComboBoxEvents *events = EventsOrNull()) events->ListIndexChanged(index);
        });
        QObject::connect(&combo, &QComboBox::activated, Widget(), [this](int index) { Tell([&](ComboBoxEvents &e) { e.ListActivated(index); }); });
        MakeAccessibleComboBox(&combo);
    }

    void SetAccessibleName(const AnsiString &name) override { NameComboBox(&Combo(), ToQString(name)); }
    void SetColors(TColor text, std::optional<TColor> background) override {
        FillAroundFrame(*Widget(), background);
        QtPeer::SetColors(text, background);
    }

    // Replaces the list but keeps the field's text. With "ab" in the field and the entries x and
    // y, inserting into the empty list selects x and shows it in the field, index -1 empties the
    // field, and the last step brings "ab" back. The cursor then stands at the end and any
    // selection is gone.
    void SetItems(const std::vector<std::u16string> &items) override {
        QComboBox &combo = Combo();
        const QString text = Edit().text();
        combo.clear();
        QStringList entries;
        for (const std::u16string &item : items) entries.push_back(QString::fromStdU16String(item));
        combo.insertItems(0, entries);
        combo.setCurrentIndex(-1);
        Edit().setText(text);
    }
    int ListIndex() const override { return Combo().currentIndex(); }
    void SetListIndex(int index) override { Combo().setCurrentIndex(index); }
    std::u16string FieldText() const override { return Edit().text().toStdU16String(); }
    void SetFieldText(const std::u16string &text) override { Edit().setText(QString::fromStdU16String(text)); }
    FieldSelection Selection() const override {
        const QLineEdit &edit = Edit();
        return {edit.cursorPosition(), edit.selectionStart(), int(edit.selectedText().size())};
    }
    // QLineEdit leaves the cursor at the end of a selection, or at its start when the length is
    // negative. Cursor 2, Start 2 and Length 3 become setSelection(5, -3): characters 2 to 4 are
    // selected with the cursor at 2. Without a selection, Selection() gives Start -1 and Length 0,
    // and only the cursor is set.
    void SetSelection(const FieldSelection &selection) override {
        QLineEdit &edit = Edit();
        if (selection.Length <= 0 || selection.Start < 0) edit.setCursorPosition(selection.Cursor);
        else if (selection.Cursor == selection.Start) edit.setSelection(selection.Start + selection.Length, -selection.Length);
        else edit.setSelection(selection.Start, selection.Length);
    }
    int DropDownCount() const override { return Combo().maxVisibleItems(); }

private:
    QComboBox &Combo() const { return As<QComboBox>(); }
    QLineEdit &Edit() const { return *Combo().lineEdit(); }
};

} // namespace

std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ComboBoxEvents &events) { return std::make_unique<QtComboBoxPeer>(events); }

} // namespace tw
