/*
 * Ties each window handle to the object that owns it and routes the window's messages there. One
 * map finds objects by control id, filled in the constructor; another finds them by handle, filled
 * as the window is made. Both window procedures end in Dispatch, which offers a notification to
 * the control that sent it, then the message to the window's own object, and leaves the rest to
 * the system. The parking window reflects notifications too and runs the queued tasks. The maps
 * and the queue have no locks, so they belong to one thread.
 */
#include "NativeWindow.h"

#include <commctrl.h>

#include <deque>
#include <set>
#include <string>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace tw::win32 {

namespace {

constexpr UINT_PTR SubclassId = 0x7457; // "tW"
constexpr UINT FirstId = 100;
constexpr UINT TaskMessage = WM_APP + 1;

// The ids of the windows being made or alive, for WM_MEASUREITEM, which comes before the new
// window has its object attached.
std::unordered_map<UINT, NativeWindow *> &ById() {
    static std::unordered_map<UINT, NativeWindow *> map;
    return map;
}

// Our windows and their objects. Kept in the process rather than on the windows (a property or
// the user data), since every look-up of a window's property is a round trip to the system's
// window server, and every notification looks its sender up.
std::unordered_map<HWND, NativeWindow *> &ByHandle() {
    static std::unordered_map<HWND, NativeWindow *> map;
    return map;
}

// Ids climb from 100, so the first windows get 100, 101 and so on. A freed id comes back only
// after the counter has wrapped round; the loop then skips the values below 100 and the ids still
// in use.
UINT NextId() {
    static UINT next = FirstId;
    while (ById().count(next) != 0 || next < FirstId) ++next;
    return next++;
}

void RegisterOwnClass(const wchar_t *name, UINT style, WNDPROC procedure) {
    static std::set<std::wstring> registered;
    if (registered.count(name) != 0) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The window class could not be registered.");
    registered.insert(name);
}

// The notification's sender, for the messages a parent hands back.
NativeWindow *Sender(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A menu or an accelerator sends WM_COMMAND with a zero lParam: no control is the sender,
        // and the message goes on to the window that received it.
        return lParam != 0 ? NativeWindow::FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
    case WM_DRAWITEM:
        return NativeWindow::FromHandle(reinterpret_cast<const DRAWITEMSTRUCT *>(lParam)->hwndItem);
    case WM_MEASUREITEM: {
        // The structure carries no window handle, so the control id is the only key. An unknown id
        // gives null and the message is not reflected.
        const auto found = ById().find(reinterpret_cast<const MEASUREITEMSTRUCT *>(lParam)->CtlID);
        return found != ById().end() ? found->second : nullptr;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return NativeWindow::FromHandle(reinterpret_cast<HWND>(lParam));
    default:
        (void)wParam;
        return nullptr;
    }
}

// Hands a notification back to the control that sent it; true when that control handled it.
bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    NativeWindow *sender = Sender(message, wParam, lParam);
    if (sender == nullptr) return false;
    switch (message) {
    case WM_COMMAND:
        result = 0;
        return sender->Command(HIWORD(wParam));
    case WM_DRAWITEM:
        result = TRUE;
        return sender->DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
    case WM_MEASUREITEM:
        result = TRUE;
        return sender->MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT *>(lParam));
    default:
        if (HBRUSH brush = sender->ControlColor(reinterpret_cast<HDC>(wParam))) {
            result = reinterpret_cast<LRESULT>(brush);
            return true;
        }
        return false;
    }
}

struct Tasks {
    std::deque<std::function<void()>> queue;
    std::function<void(std::exception_ptr)> unhandled;
};

Tasks &Queue() {
    static Tasks tasks;
    return tasks;
}

LRESULT CALLBACK ParkingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        LRESULT result = 0;
        if (Reflect(message, wParam, lParam, result)) return result;
        if (message == TaskMessage) {
            auto &queue = Queue().queue;
            if (queue.empty()) return 0;
            // The task leaves the queue before it runs, since it may run a message loop of its own
            // that comes back here and must not find it still at the front.
            std::function<void()> task = std::move(queue.front());
            queue.pop_front();
            task();
            return 0;
        }
    } catch (...) {
        ReportLater(std::current_exception());
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

HWND ParkingWindow() {
    static HWND parking = [] {
        RegisterOwnClass(L"TiltwriterParking", 0, ParkingProcedure);
        // A pop-up window that is never shown: unlike a message-only window, it can hold children.
        HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"TiltwriterParking", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    Instance(), nullptr);
        if (hwnd == nullptr) throw std::runtime_error("The program's hidden window could not be made.");
        return hwnd;
    }();
    return parking;
}

void SetUnhandledErrorHandler(std::function<void(std::exception_ptr)> handler) { Queue().unhandled = std::move(handler); }

// Calls the handler at once, on the stack of whoever caught the error; any delay is up to the
// handler. What the handler throws is swallowed, because callers are window procedures.
void ReportLater(std::exception_ptr error) noexcept {
    try {
        if (Queue().unhandled) Queue().unhandled(error);
    } catch (...) {
    }
}

bool PostTask(std::function<void()> task) {
    HWND parking = ParkingWindow();
    Queue().queue.push_back(std::move(task));
    if (PostMessageW(parking, TaskMessage, 0, 0)) return true;
    // The task just pushed is still the last one; taking it off keeps one queued task for each
    // posted message.
    Queue().queue.pop_back();
    return false;
}

NativeWindow::NativeWindow() : id_(NextId()) { ById()[id_] = this; }

NativeWindow::~NativeWindow() {
    ById().erase(id_);
    if (hwnd_ != nullptr) {
        HWND hwnd = hwnd_;
        // The object is detached before the window is destroyed: its derived parts are already
        // gone, and the messages DestroyWindow sends would otherwise still be dispatched to it.
        Forget();
        DestroyWindow(hwnd);
    }
}

// Clearing hwnd_ keeps the destructor from destroying a window that the system has already
// destroyed, for instance together with its parent. A second call does nothing.
void NativeWindow::Forget() {
    if (hwnd_ == nullptr) return;
    if (subclassed_) RemoveWindowSubclass(hwnd_, SubclassProcedure, SubclassId);
    ByHandle().erase(hwnd_);
    hwnd_ = nullptr;
}

NativeWindow *NativeWindow::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    const auto found = ByHandle().find(hwnd);
    return found != ByHandle().end() ? found->second : nullptr;
}

void NativeWindow::CreateSystem(const wchar_t *className, DWORD style, DWORD exStyle, HWND parent, int x, int y, int width,
                                int height) {
    const bool child = (style & WS_CHILD) != 0;
    // A child window cannot be made without a parent. A top-level window keeps its null parent and
    // passes no id, as that argument would be its menu handle.
    if (child && parent == nullptr) parent = ParkingWindow();
    HWND hwnd = CreateWindowExW(exStyle, className, L"", style, x, y, width, height, parent,
                                child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id_)) : nullptr, Instance(), nullptr);
    if (hwnd == nullptr) throw std::runtime_error("A control's window could not be made.");
    hwnd_ = hwnd;
    ByHandle()[hwnd] = this;
    // The subclass is attached only after creation, so Message does not see what the control
    // receives while it is being made, such as WM_CREATE.
    subclassed_ = SetWindowSubclass(hwnd, SubclassProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

void NativeWindow::CreateOwn(const wchar_t *className, UINT classStyle, DWORD style, DWORD exStyle, HWND parent, int x, int y,
                             int width, int height) {
    RegisterOwnClass(className, classStyle, OwnProcedure);
    const bool child = (style & WS_CHILD) != 0;
    if (child && parent == nullptr) parent = ParkingWindow();
    // The object travels as the creation parameter, so OwnProcedure can attach it at WM_NCCREATE
    // and Message already sees WM_CREATE.
    HWND hwnd = CreateWindowExW(exStyle, className, L"", style, x, y, width, height, parent,
                                child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id_)) : nullptr, Instance(), this);
    if (hwnd == nullptr) throw std::runtime_error("A window could not be made.");
    hwnd_ = hwnd;
}

LRESULT Dispatch(NativeWindow *self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool subclassed) {
    try {
        LRESULT result = 0;
        if (Reflect(message, wParam, lParam, result)) return result;
        if (self->Message(message, wParam, lParam, result)) return result;
    } catch (...) {
        ReportLater(std::current_exception());
        // A message whose handling failed is left to the class, which keeps the window working.
    }
    if (message == WM_NCDESTROY) {
        LRESULT result = subclassed ? DefSubclassProc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
        // WM_NCDESTROY is the last message a window gets. The object lets go of it only after the
        // default handling, which still runs through the subclass.
        self->Forget();
        return result;
    }
    return subclassed ? DefSubclassProc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK NativeWindow::OwnProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto *self = static_cast<NativeWindow *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        ByHandle()[hwnd] = self;
    }
    NativeWindow *self = FromHandle(hwnd);
    // Messages such as WM_GETMINMAXINFO can arrive before WM_NCCREATE has attached the object, and
    // others after Forget; they get the default handling.
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return Dispatch(self, hwnd, message, wParam, lParam, false);
}

LRESULT CALLBACK NativeWindow::SubclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    return Dispatch(reinterpret_cast<NativeWindow *>(data), hwnd, message, wParam, lParam, true);
}

LRESULT NativeWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return subclassed_ ? DefSubclassProc(hwnd_, message, wParam, lParam) : DefWindowProcW(hwnd_, message, wParam, lParam);
}

bool NativeWindow::Message(UINT, WPARAM, LPARAM, LRESULT &) { return false; }
bool NativeWindow::Command(WORD) { return false; }
bool NativeWindow::DrawItem(const DRAWITEMSTRUCT &) { return false; }
bool NativeWindow::MeasureItem(MEASUREITEMSTRUCT &) { return false; }
HBRUSH NativeWindow::ControlColor(HDC) { return nullptr; }

} // namespace tw::win32
