#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

// The system's own windows behind the controls. Every control stands in front of one window that
// it owns (NativeWindow); the system's control classes (BUTTON, EDIT, COMBOBOX, STATIC) are
// subclassed, and the program's own kinds (the form, the panel, the image) have window classes of
// their own. Both kinds reach their object through the window's user data.
//
// Notifications. The system's controls tell their parent what happened (WM_COMMAND, WM_DRAWITEM,
// WM_MEASUREITEM, WM_CTLCOLOR...). Every window here hands those back to the control that sent
// them, so each control handles its own clicks, painting and colours whoever its parent is. An edit
// box and a combo box keep the parent they were made with as the receiver of their notifications,
// and a combo box measures its entries while it is being made: controls are therefore made as
// children of a hidden parking window that reflects as every other does, and a control's id (its
// key for WM_MEASUREITEM) is known before its window exists.
//
// Errors. No exception may unwind through the system's frames: every window procedure catches
// what escapes it and hands it to ReportLater, which reports it from the message loop once the
// message has been handled.
namespace tw::win32 {

class NativeWindow {
public:
    NativeWindow();
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow &) = delete;
    NativeWindow &operator=(const NativeWindow &) = delete;

    HWND Handle() const { return hwnd_; }
    UINT Id() const { return id_; }
    // The object of one of our windows; null for any other window.
    static NativeWindow *FromHandle(HWND hwnd);

    // Notifications the parent hands back; true when handled.
    virtual bool Command(WORD code);
    virtual bool DrawItem(const DRAWITEMSTRUCT &item);
    virtual bool MeasureItem(MEASUREITEMSTRUCT &item);
    // The brush a control's background is painted with (WM_CTLCOLOR...), its colours set on the
    // device context; null: the system's default.
    virtual HBRUSH ControlColor(HDC dc);

protected:
    // Makes a window of one of the system's classes and subclasses it.
    void CreateSystem(const wchar_t *className, DWORD style, DWORD exStyle, HWND parent, int x, int y, int width, int height);
    // Makes a window of one of our own classes (registered once, on first use).
    void CreateOwn(const wchar_t *className, UINT classStyle, DWORD style, DWORD exStyle, HWND parent, int x, int y, int width,
                   int height);

    // A message to the window; true when handled, with its result. What is not handled goes to
    // the class's own procedure (system controls) or to DefWindowProc.
    virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);
    // The class's own handling, for a subclassed system control.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend LRESULT Dispatch(NativeWindow *, HWND, UINT, WPARAM, LPARAM, bool);
    static LRESULT CALLBACK OwnProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
    void Forget();

    HWND hwnd_ = nullptr;
    UINT id_;
    bool subclassed_ = false;
};

// The hidden window that controls without a parent belong to, and that runs posted tasks.
HWND ParkingWindow();

// Where errors that escaped a window procedure go (the platform's report once the message has
// been handled); without a handler they are dropped.
void SetUnhandledErrorHandler(std::function<void(std::exception_ptr)> handler);
void ReportLater(std::exception_ptr error) noexcept;

// Runs the task from the message loop once the message being handled now is done; false, and the
// task dropped, when it cannot be posted.
bool PostTask(std::function<void()> task);

// Tells assistive tools (Active Accessibility and UI Automation, through the system's annotation
// service) the window's name; an empty name takes the annotation back. A combo box's field and
// list are given the box's name.
void NameForAssistiveTools(HWND hwnd, const std::wstring &name);
// And its description, or that of one entry of a list window (child 1 is the first entry).
void DescribeForAssistiveTools(HWND hwnd, const std::wstring &description, LONG child = CHILDID_SELF);
// And its role (ROLE_SYSTEM_...), for a window of our own class, which the system cannot know.
void RoleForAssistiveTools(HWND hwnd, LONG role);

// The module the windows belong to.
HINSTANCE Instance();

// A GDI object deleted with its owner.
template <class H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(GdiObject &&other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    GdiObject &operator=(GdiObject &&other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    H Get() const { return handle_; }
    void Reset(H handle = nullptr) {
        if (handle_ != nullptr) DeleteObject(handle_);
        handle_ = handle;
    }

private:
    H handle_ = nullptr;
};

} // namespace tw::win32
