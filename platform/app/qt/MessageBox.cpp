/*
 * Asks through the first channel at hand: the reporter installed in the controls context, else
 * standard error while no toolkit application exists, else a modal QMessageBox whose outcome is
 * turned back into a Win32 button code.
 */
#include "app/MessageBox.h"

#include "controls/qt/QtBridge.h"
#include "controls/ControlsContext.h"
#include "win32/WinUser.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace tw {

namespace {
// The flags pack one choice per hex digit: 0x124 is MB_YESNO (0x4), the question icon (0x20) and
// MB_DEFBUTTON2 (0x100), so No has the focus.
constexpr UINT ButtonsMask = 0x0F;
constexpr UINT IconMask = 0xF0;
constexpr UINT DefaultButtonMask = 0xF00;
constexpr UINT IconQuestion = 0x20;
constexpr UINT IconWarning = 0x30;
constexpr UINT IconInformation = 0x40;
} // namespace

int ShowMessageBox(const AnsiString &text, const AnsiString &caption, UINT flags) {
    if (const MessageBoxReporter &reporter = Controls().MessageBox()) return reporter(text, caption, flags);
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
    // Keeps Qt from guessing rich text: a message containing <b> shows those characters as they
    // are.
    box.setTextFormat(Qt::PlainText);
    if ((flags & ButtonsMask) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((flags & DefaultButtonMask) == MB_DEFBUTTON2 ? QMessageBox::No : QMessageBox::Yes);
        // Escape or closing the box answers No, even when Yes is the default.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Whatever is not a click on Yes, a box ended without any click included, counts as IDNO.
    if ((flags & ButtonsMask) == MB_YESNO) return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
    return IDOK;
}

} // namespace tw
