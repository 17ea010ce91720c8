#include "NativeWindow.h"

#include <commctrl.h>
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

void Annotate(HWND hwnd, LONG child, const MSAAPROPID &property, const std::wstring &value) {
    IAccPropServices *services = Annotations();
    if (services == nullptr || hwnd == nullptr) return;
    const DWORD id = static_cast<DWORD>(child);
    if (value.empty()) {
        MSAAPROPID properties[] = {property};
        services->ClearHwndProps(hwnd, OBJID_CLIENT, id, properties, 1);
    } else {
        services->SetHwndPropStr(hwnd, OBJID_CLIENT, id, property, value.c_str());
    }
}

} // namespace

void NameForAssistiveTools(HWND hwnd, const std::wstring &name) {
    Annotate(hwnd, CHILDID_SELF, PROPID_ACC_NAME, name);
    // The focus of an editable combo box is in its field, and its entries are in a list window of
    // their own: a screen reader names each by the label of the box.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    if (hwnd == nullptr || !GetComboBoxInfo(hwnd, &parts)) return;
    for (HWND part : {parts.hwndItem, parts.hwndList})
        if (part != nullptr && part != hwnd) Annotate(part, CHILDID_SELF, PROPID_ACC_NAME, name);
}

void DescribeForAssistiveTools(HWND hwnd, const std::wstring &description, LONG child) {
    Annotate(hwnd, child, PROPID_ACC_DESCRIPTION, description);
}

void RoleForAssistiveTools(HWND hwnd, LONG role) {
    IAccPropServices *services = Annotations();
    if (services == nullptr || hwnd == nullptr) return;
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = role;
    services->SetHwndProp(hwnd, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_ROLE, value);
}

} // namespace tw::win32
