/*
 * Makes a title from the file name up to its first dot, first character kept and the rest in lower
 * case: "/opt/TiltWriter.bin" gives "Tiltwriter".
 */
#include "app/ApplicationTitle.h"

#include "controls/qt/QtBridge.h"

#include <QString>

namespace tw {

AnsiString ApplicationTitle(std::string_view executablePath) {
    std::string_view name = executablePath;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (text.isEmpty()) return {};
    // A surrogate pair counts as one character, so its halves stay together.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return FromQString(text.left(first) + text.mid(first).toLower());
}

} // namespace tw
