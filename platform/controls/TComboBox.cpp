#include "TComboBox.h"

#include "StoredProperties.h"

#include "Accessibility.h"
#include "HandlerGuard.h"
#include "QtBridge.h"
#include "runtime/Exception.h"
#include "win32/WinBase.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <functional>

namespace {

// The field of the combo box; it tells the control what the text looked like before each edit,
// so that the control can tell typing (which completes) from deleting (which does not).
class ComboEdit : public QLineEdit {
public:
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
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        setMaxVisibleItems(8);
        setFocusPolicy(Qt::StrongFocus);
        setDuplicatesEnabled(true);
    }
};

} // namespace

TComboBox::TComboBox(TComponent *owner) : TWinControl(owner), items_(std::make_unique<TStrings>()) {
    SetFillsBackground(true);
    SetColor(clWindow);
    auto widget = std::make_unique<ComboWidget>();
    auto *combo = widget.get();
    SetWidget(std::move(widget));
    combo->setBackgroundRole(QPalette::Base);
    ApplyColors();
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), 145, 21);
    items_->OnChange = [this] { ItemsChanged(); };

    auto *edit = static_cast<ComboEdit *>(combo->lineEdit());
    edit->BeforeEdit = [this, edit] {
        lengthBeforeEdit_ = int(edit->text().size());
        selectionBeforeEdit_ = int(edit->selectedText().size());
    };
    connections_ += QObject::connect(edit, &QLineEdit::textEdited, [this](const QString &text) { tw::Guarded([&] { TextEdited(text); }); });
    // Every other road by which text reaches the field (a program's Text, an assistive tool, the
    // list putting an entry's text there) comes through here, and so does typing, after TextEdited.
    connections_ += QObject::connect(edit, &QLineEdit::textChanged, [this] { tw::Guarded([&] { TextChanged(); }); });
    connections_ += QObject::connect(combo, &QComboBox::currentIndexChanged, [this](int index) {
        if (!updating_) itemIndex_ = index;
    });
    // Picking the row that is already the list's current one changes no index, but still picks it.
    connections_ += QObject::connect(combo, &QComboBox::activated, [this](int index) {
        if (!updating_ && index >= 0 && index != itemIndex_) tw::Guarded([&] { SetItemIndex(index); });
    });
    tw::MakeAccessibleComboBox(combo);
}

TComboBox::~TComboBox() {
    static_cast<ComboEdit *>(Edit())->BeforeEdit = nullptr;
    items_->OnChange = nullptr;
}

QComboBox *TComboBox::Combo() const { return static_cast<QComboBox *>(Widget()); }
QLineEdit *TComboBox::Edit() const { return Combo()->lineEdit(); }

int TComboBox::GetDropDownCount() const { return Combo()->maxVisibleItems(); }

AnsiString TComboBox::GetText() const { return tw::FromQString(Edit()->text()); }

void TComboBox::SetText(const AnsiString &value) {
    const QString text = tw::ToQString(value);
    if (text != Edit()->text()) Edit()->setText(text);
}

void TComboBox::ShowAccessibleName(const QString &name) { tw::NameComboBox(Combo(), name); }

void TComboBox::SetItemIndex(int value) {
    if (value < -1 || value >= items_->GetCount())
        throw Exception("List index out of bounds (" + std::to_string(value) + ")");
    updating_ = true;
    Combo()->setCurrentIndex(value);
    if (value < 0) Edit()->clear();
    else Edit()->setText(Combo()->itemText(value));
    itemIndex_ = value;
    updating_ = false;
}

void TComboBox::ItemsChanged() {
    updating_ = true;
    const QString text = Edit()->text();
    Combo()->clear();
    QStringList entries;
    for (int i = 0; i < items_->GetCount(); ++i) entries.push_back(tw::ToQString(items_->Get(i)));
    Combo()->insertItems(0, entries);
    Combo()->setCurrentIndex(-1);
    Edit()->setText(text);
    itemIndex_ = -1;
    updating_ = false;
}

int TComboBox::ExactEntry(const QString &text) const {
    if (text.isEmpty()) return -1;
    // Among equal entries the list's current one stays.
    const int current = Combo()->currentIndex();
    if (current >= 0 && Combo()->itemText(current).compare(text, Qt::CaseInsensitive) == 0) return current;
    for (int i = 0; i < Combo()->count(); ++i)
        if (Combo()->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TComboBox::SelectEntry(int entry) {
    QLineEdit *edit = Edit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int start = edit->selectionStart();
    const int length = int(edit->selectedText().size());
    updating_ = true;
    // The list's current row follows the selection, none included, so that picking any row from
    // the list is a change the list reports. Making none current empties the field; the text the
    // user sees comes back with its cursor and selection.
    if (Combo()->currentIndex() != entry) Combo()->setCurrentIndex(entry);
    if (edit->text() != text) {
        edit->setText(text);
        if (length > 0 && cursor == start) edit->setSelection(start + length, -length);
        else if (length > 0) edit->setSelection(start, length);
        else edit->setCursorPosition(cursor);
    }
    itemIndex_ = entry;
    updating_ = false;
}

void TComboBox::TextChanged() {
    if (updating_) return;
    const QString text = Edit()->text();
    lengthBeforeEdit_ = int(text.size());
    selectionBeforeEdit_ = 0;
    const int entry = ExactEntry(text);
    if (entry != itemIndex_ || entry != Combo()->currentIndex()) SelectEntry(entry);
}

void TComboBox::TextEdited(const QString &text) {
    const bool typed = int(text.size()) > lengthBeforeEdit_ - selectionBeforeEdit_ &&
                       Edit()->cursorPosition() == int(text.size());
    lengthBeforeEdit_ = int(text.size());
    selectionBeforeEdit_ = 0;
    if (typed && !text.isEmpty()) {
        for (int i = 0; i < Combo()->count(); ++i) {
            const QString entry = Combo()->itemText(i);
            if (entry.startsWith(text, Qt::CaseInsensitive)) {
                updating_ = true;
                Combo()->setCurrentIndex(i);
                Edit()->setText(entry);
                Edit()->setSelection(int(text.size()), int(entry.size() - text.size()));
                itemIndex_ = i;
                updating_ = false;
                return;
            }
        }
    }
    SelectEntry(ExactEntry(text));
}

void TComboBox::ScaleBy(int numerator, int denominator) {
    TWinControl::ScaleBy(numerator, denominator);
    itemHeight_ = MulDiv(itemHeight_, numerator, denominator);
}

// The properties a layout may store for a TComboBox (and, through the base table, for what it
// derives from).
const tw::StoredProperties &TComboBox::StoredTable() {
    static const tw::StoredProperties table{&TWinControl::StoredTable(), {
        {"Text", [](TControl &c, const tw::StoredValue &v) { c.SetText(v.Text()); }},
        {"Items", [](TControl &c, const tw::StoredValue &v) { tw::As<TComboBox>(c).GetItems()->Assign(v.Strings()); }},
        {"ItemHeight", [](TControl &c, const tw::StoredValue &v) { tw::As<TComboBox>(c).SetItemHeight(v.Int()); }},
        {"ItemIndex",
         [](TControl &c, const tw::StoredValue &v) {
             const int index = v.Int();
             if (index < -1 || index >= tw::As<TComboBox>(c).GetItems()->GetCount()) v.Fail("ItemIndex " + std::to_string(index) + " is not an entry of Items");
             tw::As<TComboBox>(c).SetItemIndex(index);
         }},
    }};
    return table;
}

const tw::StoredProperties &TComboBox::Stored() const { return StoredTable(); }
