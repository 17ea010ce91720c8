/*
 * Reports a message by the first means available: the platform's reporter, standard error when no
 * QApplication exists, or a modal QMessageBox that blocks until it is dismissed.
 */
#include "MessageBox.h"

#include "controls/QtBridge.h"
#include "win32/PlatformContext.h"
#include "win32/WinUser.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace tw {

namespace {
// The icon is one number held in bits 4 to 7, not a set of flags, so it is masked out and compared
// whole: 0x31 & 0xF0 gives 0x30, the warning icon.
constexpr UINT IconMask = 0xF0;
constexpr UINT IconQuestion = 0x20;
constexpr UINT IconWarning = 0x30;
constexpr UINT IconInformation = 0x40;
} // namespace

int ShowMessageBox(const AnsiString &text, const AnsiString &caption, UINT flags) {
    if (const MessageBoxReporter &reporter = Platform().MessageBox()) return reporter(text, caption, flags);
    if (qApp == nullptr) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return IDOK;
    }
    // Over the active window, so it stays in front of it; modal for the whole program.
    QMessageBox box(QApplication::activeWindow());
    switch (flags & IconMask) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case IconQuestion: box.setIcon(QMessageBox::Question); break;
    case IconWarning: box.setIcon(QMessageBox::Warning); break;
    case IconInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    // Without this Qt guesses the format, and a message containing tags could be shown as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return IDOK;
}

} // namespace tw
