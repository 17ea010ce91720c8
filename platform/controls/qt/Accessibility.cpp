/*
 * Answers Qt's accessibility queries for widgets that carry a kind number in a dynamic property.
 * SetAccessibleKind installs the factory once and writes the property; when an interface is asked
 * for, Factory reads the number and builds the matching class, or returns null for a widget
 * without one. Parent and child answers are worked out from the widget tree at each call, with
 * TreeChildren and LeftOut calling each other to decide which panels drop out. A combo box also
 * gets a signal handler that keeps its list's selection in step with the current index.
 */
#include "Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *KindProperty = "tw_accessible_kind";

// A missing property converts to 0, which no AccessibleKind uses, so 0 means "no kind given".
int KindOf(const QObject *object) { return object ? object->property(KindProperty).toInt() : 0; }

bool LeftOut(const QWidget *widget);

// The widget's children as the tree shows them: windows of their own (popups) are not children,
// and a panel that is left out gives its own children in its place.
QList<QWidget *> TreeChildren(const QWidget *widget) {
    QList<QWidget *> children;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child == nullptr || child->isWindow()) continue;
        // The panel's children take its place in the order: a window holding an unnamed panel with
        // boxes A and B, then a box C, gives A, B, C.
        if (LeftOut(child)) children += TreeChildren(child);
        else children.push_back(child);
    }
    return children;
}

bool LeftOut(const QWidget *widget) {
    if (KindOf(widget) != int(tw::AccessibleKind::Panel) || !widget->accessibleName().isEmpty()) return false;
    // Only when every control in it reports its parent the same way, skipping the panel.
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // A child of kind 0 gets the toolkit's interface, which names the panel as its parent.
        // Dropping the panel would then make the upward and downward answers disagree.
        if (child != nullptr && !child->isWindow() && KindOf(child) == 0) return false;
    }
    // An empty panel without a name ends here too, and so disappears with nothing in its place.
    return true;
}

// The platform's controls: parent and children as TreeChildren gives them.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessibleInterface *parent() const override {
        if (widget()->isWindow()) return QAccessible::queryAccessibleInterface(qApp);
        // Climbs past the same panels that TreeChildren opens up, so that a control's parent also
        // lists it as a child. The climb stops at a window, even one that LeftOut would drop.
        QWidget *parent = widget()->parentWidget();
        while (parent != nullptr && !parent->isWindow() && LeftOut(parent)) parent = parent->parentWidget();
        return QAccessible::queryAccessibleInterface(parent);
    }
    int childCount() const override { return int(TreeChildren(widget()).size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> children = TreeChildren(widget());
        // The list is rebuilt for each call, so an index holds only until the widgets change; one
        // out of range gives null.
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child == nullptr || !child->object() || !child->object()->isWidgetType()) return -1;
        // Gives -1 for a widget the tree does not show here, such as a left-out panel.
        return int(TreeChildren(widget()).indexOf(static_cast<QWidget *>(child->object())));
    }
};

class WindowAccessible : public ControlAccessible {
public:
    explicit WindowAccessible(QWidget *widget) : ControlAccessible(widget, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->windowTitle();
        return ControlAccessible::text(t);
    }
};

class PanelAccessible : public ControlAccessible {
public:
    explicit PanelAccessible(QWidget *widget) : ControlAccessible(widget, QAccessible::Pane) {}
};

class ImageAccessible : public ControlAccessible {
public:
    explicit ImageAccessible(QWidget *widget) : ControlAccessible(widget, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        if (t == QAccessible::Description) {
            // AccessibleDescriber is no base of QWidget, so this casts across to the other base of
            // a class that derives from both; a plain widget gives null.
            if (auto *describer = dynamic_cast<const tw::AccessibleDescriber *>(widget())) return describer->AccessibleDescription();
            return widget()->accessibleDescription();
        }
        return ControlAccessible::text(t);
    }
};

// The toolkit names a combo box by its current text on this platform, which hides its label; here
// the name is the label and the current text is the value (and a read-only text).
class ComboAccessible : public ControlAccessible, public QAccessibleTextInterface {
public:
    explicit ComboAccessible(QWidget *widget) : ControlAccessible(widget, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return widget()->accessibleName();
        case QAccessible::Value: return Current();
        case QAccessible::Description: {
            const int index = Combo()->currentIndex();
            // With no current entry, or an entry without this role, the words are empty and the
            // box's own description is used.
            const QString words = index >= 0 ? Combo()->itemData(index, Qt::AccessibleDescriptionRole).toString() : QString();
            return words.isEmpty() ? widget()->accessibleDescription() : words;
        }
        default: return ControlAccessible::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State st = ControlAccessible::state();
        st.expandable = true;
        // The list is visible only while the popup is open, so its visibility serves as the
        // expanded state.
        st.expanded = Combo()->view()->isVisible();
        st.editable = Combo()->isEditable();
        return st;
    }

    // The list first, then the field.
    int childCount() const override { return Combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->lineEdit()) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    // Must number the children as child() does: 0 for the list, 1 for the field.
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child == nullptr) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (Combo()->lineEdit() && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface *focusChild() const override {
        if (Combo()->view()->hasFocus()) return child(0);
        // An editable box names its field even when the field itself lacks the focus; the list
        // comes first when it has it.
        if (Combo()->lineEdit()) return child(1);
        return nullptr;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + ControlAccessible::actionNames();
    }
    void doAction(const QString &action) override {
        // Both names toggle the popup, so a second call closes what the first opened.
        if (action == showMenuAction() || action == pressAction()) {
            if (Combo()->view()->isVisible()) Combo()->hidePopup();
            else Combo()->showPopup();
            return;
        }
        ControlAccessible::doAction(action);
    }

    void *interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed because the class has two bases: the caller gets a bare pointer and
        // reads it as a text interface, so it must point at that base and not at the start of the
        // object.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        return ControlAccessible::interface_cast(type);
    }

    // The read-only text: the current text, without cursor or selection.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // end is exclusive: for "Arial", start 1 and end 3 give mid(1, 2), "ri".
    QString text(int start, int end) const override { return Current().mid(start, end - start); }
    int characterCount() const override { return int(Current().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports one run without attributes over the whole text, whatever offset is asked about.
    QString attributes(int, int *start, int *end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // Unchecked cast: the kind ComboBox may be set only on a QComboBox.
    QComboBox *Combo() const { return static_cast<QComboBox *>(widget()); }
    // In an editable box the field may hold typed text that matches no entry, so it goes before
    // the current entry.
    QString Current() const { return Combo()->lineEdit() ? Combo()->lineEdit()->text() : Combo()->currentText(); }
};

// Qt takes over the returned interface and deletes it; no other code here may.
QAccessibleInterface *Factory(const QString &, QObject *object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    switch (static_cast<tw::AccessibleKind>(KindOf(object))) {
    case tw::AccessibleKind::Window: return new WindowAccessible(widget);
    case tw::AccessibleKind::Panel: return new PanelAccessible(widget);
    case tw::AccessibleKind::Image: return new ImageAccessible(widget);
    case tw::AccessibleKind::ComboBox: return new ComboAccessible(widget);
    }
    return nullptr;
}

// Marks exactly the chosen entry as selected in the list, or none.
void SelectInList(QComboBox *combo, int index) {
    QItemSelectionModel *selection = combo->view() ? combo->view()->selectionModel() : nullptr;
    if (selection == nullptr) return;
    // The box may show another column or a subtree of its model, so both enter the lookup. Index
    // -1, no choice, gives an invalid entry and takes the branch that clears.
    const QModelIndex entry = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    if (entry.isValid()) {
        selection->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clearSelection();
        // Clearing the selection leaves the current index where it was, so it is reset separately;
        // NoUpdate keeps this from selecting anything.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

} // namespace

void tw::SetAccessibleKind(QWidget *widget, AccessibleKind kind) {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    // Set the kind before an assistive tool first asks about the widget: Qt keeps the interface it
    // has built for an object, so a later change of kind would not replace it.
    widget->setProperty(KindProperty, int(kind));
}

void tw::MakeAccessibleComboBox(QComboBox *combo) {
    SetAccessibleKind(combo, AccessibleKind::ComboBox);
    // The box is also the connection's context, so the handler goes when the box does and the
    // captured pointer cannot outlive it.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        SelectInList(combo, index);
        // The description comes from the current entry, so a new index may mean new words.
        DescriptionChanged(combo);
    });
}

void tw::DescriptionChanged(QWidget *widget) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void tw::NameComboBox(QComboBox *combo, const QString &name) {
    combo->setAccessibleName(name);
    combo->view()->setAccessibleName(name);
    // The field exists only while the box is editable; a box made editable later needs naming
    // again.
    if (combo->lineEdit()) combo->lineEdit()->setAccessibleName(name);
}
