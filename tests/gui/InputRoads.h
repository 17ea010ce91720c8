#pragma once

// The roads by which text reaches a line edit other than by single keys, as one table: each puts
// the text where the cursor is, in place of the selection, as a user's paste, drop, input method
// or assistive tool does.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <ostream>
#include <string>

struct InputRoad {
    const char *Name;
    void (*Put)(QLineEdit *field, const QString &text);
};
inline void PrintTo(const InputRoad &road, std::ostream *out) { *out << road.Name; }

namespace input_roads {

inline void PasteWithKeys(QLineEdit *field, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, key, modifiers);
}

inline void PasteFromTheContextMenu(QLineEdit *field, const QString &text) {
    QApplication::clipboard()->setText(text);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        ADD_FAILURE() << "no context menu";
        return;
    }
    QAction *paste = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().startsWith("&Paste")) paste = action;
    if (paste == nullptr) ADD_FAILURE() << "the menu has no Paste";
    else paste->trigger();
    menu->close();
}

// Dropped at the end of the text, where the cursor of the tests that drop is.
inline void Drop(QLineEdit *field, const QString &text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(field->width() - 2, field->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
}

inline void Commit(QLineEdit *field, const QString &text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

// What a screen reader's or a dictation tool's edit does: through the field's accessible text.
inline void Assist(QLineEdit *field, const QString &text) {
    QAccessibleEditableTextInterface *editable = QAccessible::queryAccessibleInterface(field)->editableTextInterface();
    const int start = field->hasSelectedText() ? int(field->selectionStart()) : field->cursorPosition();
    const int end = field->hasSelectedText() ? start + int(field->selectedText().size()) : start;
    editable->replaceText(start, end, text);
}

} // namespace input_roads

inline const InputRoad InputRoads[] = {
    {"ctrl_V", [](QLineEdit *f, const QString &t) { input_roads::PasteWithKeys(f, Qt::Key_V, Qt::ControlModifier, t); }},
    {"shift_Insert", [](QLineEdit *f, const QString &t) { input_roads::PasteWithKeys(f, Qt::Key_Insert, Qt::ShiftModifier, t); }},
    {"context_menu_paste", input_roads::PasteFromTheContextMenu},
    {"drop", input_roads::Drop},
    {"input_method_commit", input_roads::Commit},
    {"assistive_tool", input_roads::Assist},
};

// The table's rows' names, for gtest.
inline std::string RoadName(const ::testing::TestParamInfo<InputRoad> &info) { return info.param.Name; }
