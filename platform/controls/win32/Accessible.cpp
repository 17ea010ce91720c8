#include "NativeWindow.h"

#include <oleacc.h>

namespace tw::win32 {

namespace {

// The system's annotation service: a property set on a window's client object is what Active
// Accessibility clients and UI Automation read for it, over what the control says itself.
IAccPropServices *Annotations() {
    static IAccPropServices *services = [] {
        IAccPropServices *made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                    reinterpret_cast<void **>(&made))))
            return static_cast<IAccPropServices *>(nullptr);
        return made;
    }();
    return services;
}

void Annotate(HWND hwnd, const MSAAPROPID &property, const std::wstring &value) {
    IAccPropServices *services = Annotations();
    if (services == nullptr || hwnd == nullptr) return;
    if (value.empty()) {
        MSAAPROPID properties[] = {property};
        services->ClearHwndProps(hwnd, OBJID_CLIENT, CHILDID_SELF, properties, 1);
    } else {
        services->SetHwndPropStr(hwnd, OBJID_CLIENT, CHILDID_SELF, property, value.c_str());
    }
}

} // namespace

void NameForAssistiveTools(HWND hwnd, const std::wstring &name) { Annotate(hwnd, PROPID_ACC_NAME, name); }

void DescribeForAssistiveTools(HWND hwnd, const std::wstring &description) { Annotate(hwnd, PROPID_ACC_DESCRIPTION, description); }

} // namespace tw::win32
