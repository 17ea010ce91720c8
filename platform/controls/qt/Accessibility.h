#pragma once

#include <QString>

class QComboBox;
class QWidget;

// What assistive tools (screen readers, dictation, automation through AT-SPI) are told about the
// controls where the toolkit's own account falls short. A widget given a kind here is described by
// the platform's own accessible interface:
// - Window: a frame named by its caption.
// - Panel: a container named by its caption. A panel without a caption that holds only controls
//   described here is left out of the tree; its controls count as children of the panel's parent,
//   so no unnamed container stands between a window and its controls.
// - Image: an image named by its accessible name and described by the widget's own words when it
//   is an AccessibleDescriber, else by its accessible description.
// - ComboBox: a combo box named by its accessible name (its label), whose value and text are the
//   field's text or the chosen entry's text, and whose description is the chosen entry's
//   Qt::AccessibleDescriptionRole (a colour in words). Its children are the list and, when it has
//   one, the field.
namespace tw {

enum class AccessibleKind { Window = 1, Panel, Image, ComboBox };

void SetAccessibleKind(QWidget *widget, AccessibleKind kind);

// A widget that says in words what it shows, worked out when an assistive tool asks.
class AccessibleDescriber {
public:
    virtual QString AccessibleDescription() const = 0;

protected:
    ~AccessibleDescriber() = default;
};

// Tells assistive tools that the widget's description has changed; nothing when none is listening.
void DescriptionChanged(QWidget *widget);

// A combo box described as above, whose list marks as selected exactly the chosen entry, whenever
// the choice changes (by mouse, keyboard, a program or an assistive tool), not only when the list
// opens.
void MakeAccessibleComboBox(QComboBox *combo);
// Names the box, its list and its field alike.
void NameComboBox(QComboBox *combo, const QString &name);

} // namespace tw
