#pragma once

#include "LayoutReader.h"
#include "TObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TComponent;
class TControl;
class TCustomForm;
class TWinControl;

namespace tw {

// One entry of a form's handler table: a method of the derived form under the name the layout
// uses for it.
struct FormHandler {
    std::string Name;
    std::function<void(TCustomForm &form, TObject *sender)> Call;
};

// Builds a form from its layout resource (the layout file compiled in under the resource name):
// it parses the layout, sets the form's own stored properties, creates each control in the order
// the layout lists them (owned by the form, parent as the layout nests them), sets the controls'
// stored properties, binds each event (OnCreate, OnClick) by name to the entry of the handler
// table, resolves the references from one control to another (a label's FocusControl) once every
// control exists, and scales everything by the density rule (FormScaling.h) for the screen. Then
// it hands each control to the member of the derived form that claims it by name, and checks
// that every control was claimed. Every error is an Exception that names the resource (and the
// line where there is one).
class FormLoader {
public:
    FormLoader(TCustomForm &form, std::string_view resourceName, std::initializer_list<FormHandler> handlers);

    // Loads the layout into the form. On failure the controls made so far stay owned by the form.
    void Load();

    // The class the layout names for the form.
    const AnsiString &ClassName() const { return className_; }
    const std::string &ResourceName() const { return resource_; }

    // The layout's control of that name, claimed for the member; isExpected checks its class.
    TComponent *Claim(std::string_view member, const char *expectedClass, bool (*isExpected)(TComponent *));
    // Raises for a control that no member claimed.
    void CheckEveryControlClaimed() const;

private:
    struct LayoutControl {
        TControl *Control;
        int Line;
        bool Claimed;
    };

    void CreateChildren(TWinControl &parent, const LayoutObject &object);
    void ApplyProperties(TControl &control, const LayoutObject &object);
    void ScaleForScreen();
    TNotifyEvent FindHandler(const std::string &name, int line);

    TCustomForm &form_;
    std::string resource_;
    AnsiString className_;
    std::vector<FormHandler> handlers_;
    std::vector<LayoutControl> controls_;
    std::vector<std::function<void()>> laterSteps_;
};

} // namespace tw
