/*
 * Gives the shell its executable path and window icon through Qt, once the application object
 * exists.
 */
#include "app/Shell.h"

#include "win32/Resources.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace tw {

std::optional<std::string> ExecutablePath() {
    if (qApp == nullptr) return std::nullopt;
    return QCoreApplication::applicationFilePath().toStdString();
}

// The icon resource is an XPM image.
void LoadApplicationIcon() {
    const ResourceData *icon = FindResourceData("MAINICON");
    if (icon == nullptr || qApp == nullptr) return;
    QPixmap pixmap;
    // Data that does not decode as XPM leaves the window icon as it was.
    if (pixmap.loadFromData(icon->Data, static_cast<uint>(icon->Size), "XPM")) QApplication::setWindowIcon(QIcon(pixmap));
}

} // namespace tw
