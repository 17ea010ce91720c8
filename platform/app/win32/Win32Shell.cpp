// The application shell's Win32 parts: the executable's path and icon, its title, the message box
// and loop, and the process start-up around WinMain.
#include "app/ApplicationTitle.h"
#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/MessageLoop.h"
#include "app/ProcessStartup.h"
#include "app/Shell.h"
#include "controls/HandlerGuard.h"
#include "controls/ControlsContext.h"

#include "NativeShell.h"
#include "controls/win32/NativeControls.h"
#include "controls/win32/WideText.h"

#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <vector>

TApplication *Application = nullptr;

namespace tw {

std::optional<std::string> ExecutablePath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::nullopt;
        if (length < path.size()) return win32::ToUtf8(std::wstring_view(path.data(), length));
        path.resize(path.size() * 2);
    }
}

// The icon resource MAINICON, at the sizes the title bar and the task bar ask for.
void LoadApplicationIcon() {
    const auto load = [](int side) {
        return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    };
    win32::SetApplicationIcons(load(GetSystemMetrics(SM_CXICON)), load(GetSystemMetrics(SM_CXSMICON)));
}

int EndProcess(int status) { return status; }

AnsiString ApplicationTitle(std::string_view executablePath) {
    std::wstring name = win32::FromUtf8(executablePath);
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find(L'.'); dot != std::wstring::npos) name.erase(dot);
    if (name.empty()) return {};
    // Everything after the first character in lower case, as the system's own rules for the
    // user's language lower it; a first character outside the basic plane is both its halves.
    const std::size_t first = IS_HIGH_SURROGATE(name[0]) && name.size() > 1 ? 2 : 1;
    if (name.size() > first) CharLowerBuffW(name.data() + first, static_cast<DWORD>(name.size() - first));
    return win32::Narrow(name);
}

int ShowMessageBox(const AnsiString &text, const AnsiString &caption, UINT flags) {
    if (const MessageBoxReporter &reporter = Controls().MessageBox()) return reporter(text, caption, flags);
    return win32::ShowMessageBox(text, caption, flags);
}

int RunMessageLoop() { return win32::RunMessageLoop(); }

// In the Win32 backend: COM for the clipboard, dragging and the accessibility annotations, the
// common controls, and the screen's density.
struct ProcessStartup::Toolkit {
    bool ole = false;
    ~Toolkit() {
        if (ole) OleUninitialize();
    }
};

namespace {

// Reads the screen's logical pixels per inch vertically; the manifest makes the process aware of
// each monitor's density, so this is the primary monitor's real one.
int ScreenDensity() {
    HDC screen = GetDC(nullptr);
    const int density = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return density > 0 ? density : 96;
}

} // namespace

ProcessStartup::ProcessStartup(int &, char **, PlatformSettings settings, ControlsSettings controlsSettings)
    : toolkit_(std::make_unique<Toolkit>()) {
    toolkit_->ole = SUCCEEDED(OleInitialize(nullptr));
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (settings.PixelsPerInch <= 0) settings.PixelsPerInch = ScreenDensity();
    platform_ = std::make_unique<PlatformContext>(std::move(settings));
    controls_ = std::make_unique<ControlsContext>(std::move(controlsSettings));
    // An error that escapes a window's own handling of a message is reported once the message
    // has unwound, as one escaping a handler is.
    win32::SetUnhandledErrorHandler([](std::exception_ptr error) { ReportWhenUnwound(error); });
    Application = new TApplication(nullptr);
}

ProcessStartup::~ProcessStartup() {
    delete Application;
    Application = nullptr;
    win32::SetUnhandledErrorHandler(nullptr);
    controls_.reset();
    platform_.reset();
    toolkit_.reset();
}

} // namespace tw
