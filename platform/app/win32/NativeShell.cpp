/*
 * Runs the thread's messages through the form that holds the target window before normal dispatch,
 * and shows message boxes owned by a form where one is active.
 */
#include "NativeShell.h"

#include "controls/win32/NativeControls.h"
#include "controls/win32/WideText.h"

#include <windows.h>

namespace tw::win32 {

int RunMessageLoop() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        // On failure there is no valid message to dispatch, so the loop ends with code 0.
        if (got == -1) return 0;
        if (FormWindow *form = FormOf(message.hwnd)) {
            // Comes before IsDialogMessageW, which would otherwise take Tab and Enter itself.
            if (form->PreTranslate(message)) continue;
            if (IsDialogMessageW(form->Handle(), &message)) continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int ShowMessageBox(const std::string &text, const std::string &caption, unsigned flags) {
    HWND owner = GetActiveWindow();
    if (owner != nullptr && FormOf(owner) == nullptr) owner = nullptr;
    // Without a window of ours in front, the box still keeps the program's windows from input.
    if (owner == nullptr) flags |= MB_TASKMODAL;
    return MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), flags | MB_SETFOREGROUND);
}

} // namespace tw::win32
