#pragma once

#include <string>

namespace tw {

// Qt's own texts (the standard dialogs such as the Save dialog, the text fields' context menus, the
// message boxes' buttons) in the language of the program's own texts: Qt's catalogue
// qtbase_<language>.qm from Qt's translations folder, installed in the toolkit's application in
// place of the one installed before. English, or a language Qt has no catalogue for, leaves Qt's
// texts English. Returns whether a catalogue was loaded.
bool UseToolkitTranslation(const std::string &language);

} // namespace tw
