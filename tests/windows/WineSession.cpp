// Holds a Wine prefix's desktop and its COM service for the length of a test run: a window
// program with a message-only window (no window on the screen) and an OLE apartment, which waits
// until the Wine server ends it.
//
// Without it every test process is the first of the prefix's desktop: Wine starts the desktop
// process and the RPC service again for it, passes them the test's standard output and error, and
// ends them some seconds after the test, so that each test is several seconds slower and ctest
// waits on the output they hold open. Started once before the tests, with its output going
// nowhere, it makes the desktop and the service its own.
//
//     windows_wine_session.exe FILE
//
// makes FILE (a Windows path) once the desktop and the service are up, for the script to wait on.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (FAILED(OleInitialize(nullptr))) return 1;
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    int count = 0;
    if (wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count > 1) {
            HANDLE ready = CreateFileW(arguments[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
        }
        LocalFree(arguments);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    OleUninitialize();
    return 0;
}
