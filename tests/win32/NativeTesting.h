#pragma once

// What the Windows backend's tests share: the message loop's work done now, a key pressed, and a
// child window's place in its parent.
#include "controls/win32/NativeControls.h"

#include <gtest/gtest.h>
#include <windows.h>

// Handles what waits in the queue, as the message loop would: the form first sees each key.
inline void Pump() {
    MSG message;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (auto *form = tw::win32::FormOf(message.hwnd); form != nullptr && form->PreTranslate(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// A key as the message loop hands it to the form first, then to the focused window.
inline void Key(WPARAM key) {
    HWND focus = GetFocus();
    MSG message{focus, WM_KEYDOWN, key, 0, 0, {0, 0}};
    auto *form = tw::win32::FormOf(focus);
    ASSERT_NE(form, nullptr) << "the focus is outside the window";
    if (!form->PreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Pump();
}

// Where the child lies in its parent's client area.
inline RECT PlaceOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT *>(&r), 2);
    return r;
}
