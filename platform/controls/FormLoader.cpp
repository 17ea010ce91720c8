/*
 * Turns a parsed layout into live controls in one pass, then matches them with the form's members.
 * Load fills controls_, which the later calls share: Claim looks a control up there and marks it,
 * and CheckEveryControlClaimed looks for entries left unmarked. So Load has to come first, then
 * the claims, then the check. Work that needs controls not yet created waits in laterSteps_ until
 * the whole tree stands.
 */
#include "FormLoader.h"

#include "FormScaling.h"
#include "LayoutClasses.h"
#include "Peers.h"
#include "TCustomForm.h"
#include "graphics/Screen.h"
#include "runtime/Exception.h"
#include "runtime/SysUtils.h"
#include "win32/Resources.h"
#include "win32/WinBase.h"

#include <algorithm>

namespace tw {

FormLoader::FormLoader(TCustomForm &form, std::string_view resourceName, std::initializer_list<FormHandler> handlers)
    : form_(form), resource_(resourceName), handlers_(handlers) {}

void FormLoader::Load() {
    const ResourceData *resource = FindResourceData(resource_);
    if (resource == nullptr) throw Exception(LayoutError(resource_, 0, "the form's layout resource is missing"));
    const LayoutObject root = ParseLayout(resource->View(), resource_);
    // The resource is looked up by the form's class name, so a layout for another class is refused
    // before anything is changed on the form.
    if (!SameText(root.className, resource_))
        throw Exception(LayoutError(resource_, root.line, "the layout describes " + root.className + ", not " + resource_));
    className_ = root.className;
    form_.SetName(root.name);
    // The form and its controls stay in the loading state through properties, references and
    // scaling; Loaded runs only when all of that is done.
    form_.SetLoading(true);
    ApplyProperties(form_, root);
    CreateChildren(form_, root);
    // References between controls (a label's FocusControl) once every control exists.
    std::vector<std::function<void()>> references = std::move(laterSteps_);
    // A moved-from vector has no promised content, so it is emptied explicitly. A step queued
    // while these run would land in laterSteps_ and not be run by this loop.
    laterSteps_.clear();
    for (const auto &step : references) step();
    ScaleForScreen();
    form_.SetLoading(false);
    form_.Loaded();
    // The form has had its own Loaded by now; the controls follow in creation order, a container
    // before the controls inside it.
    for (LayoutControl &entry : controls_) {
        entry.Control->SetLoading(false);
        entry.Control->Loaded();
    }
}

void FormLoader::ApplyProperties(TControl &control, const LayoutObject &object) {
    // The callbacks give the property setters access to the handler table, the form's components
    // and the queue of later steps. They capture this loader, so they are valid only while it
    // lives.
    LayoutContext context{resource_, [this](const std::string &name, int line) { return FindHandler(name, line); },
                          [this](const std::string &name) { return form_.FindComponent(name); },
                          [this](std::function<void()> step) { laterSteps_.push_back(std::move(step)); }};
    for (const LayoutProperty &property : object.properties) ApplyLayoutProperty(control, property, context);
}

void FormLoader::CreateChildren(TWinControl &parent, const LayoutObject &object) {
    for (const LayoutObject &child : object.children) {
        // Names must be unique across the whole form, not just within one parent, because claims
        // and references find a control by name alone.
        const bool taken = SameText(child.name, form_.GetName()) ||
                           std::any_of(controls_.begin(), controls_.end(),
                                       [&](const LayoutControl &e) { return SameText(e.Control->GetName(), child.name); });
        if (taken) throw Exception(LayoutError(resource_, child.line, "a second component is named " + child.name));
        TControl *control = CreateLayoutControl(child.className, &form_);
        if (control == nullptr) throw Exception(LayoutError(resource_, child.line, "unknown class " + child.className));
        control->SetLoading(true);
        control->SetName(child.name);
        // Recorded before its properties and children are handled, so the name check for nested
        // controls already sees it and controls_ keeps containers ahead of their contents.
        controls_.push_back({control, child.line, false});
        control->SetParent(&parent);
        ApplyProperties(*control, child);
        if (!child.children.empty()) {
            auto *container = dynamic_cast<TWinControl *>(control);
            // The cast gives null for a control that is no TWinControl. The error points at the
            // first child, not at the container.
            if (container == nullptr || !container->AcceptsControls())
                throw Exception(LayoutError(resource_, child.children.front().line, "a " + child.className + " cannot hold other controls"));
            CreateChildren(*container, child);
        }
    }
}

void FormLoader::ScaleForScreen() {
    TFont &font = *form_.GetFont();
    DensityInput input;
    input.StoredFontHeight = font.GetHeight();
    input.LayoutPixelsPerInch = form_.GetPixelsPerInch();
    input.ScreenPixelsPerInch = ScreenPixelsPerInch();
    input.ClientWidth = form_.GetClientWidth();
    input.ClientHeight = form_.GetClientHeight();
    input.Available = AvailableScreenArea(form_.GetLeft(), form_.GetTop());
    // Measuring changes the form's real font, which is left at whatever height was tried last; the
    // SetHeight after the call puts the chosen height in place.
    const DensityScale scale = ScaleForDensity(input, [&font](int height) {
        font.SetHeight(height);
        return TextHeightOfZero(font);
    });
    font.SetHeight(scale.FontHeight);
    if (scale.Numerator == scale.Denominator) return;
    // The ratio is that of the two heights of "0". If it measures 16 in the stored font and 24 in
    // the scaled one, a client width of 400 becomes 400 * 24 / 16 = 600. The client size comes
    // from the values saved in input before any scaling.
    for (LayoutControl &entry : controls_) entry.Control->ScaleBy(scale.Numerator, scale.Denominator);
    form_.SetClientSize(MulDiv(input.ClientWidth, scale.Numerator, scale.Denominator),
                        MulDiv(input.ClientHeight, scale.Numerator, scale.Denominator));
}

TNotifyEvent FormLoader::FindHandler(const std::string &name, int line) {
    for (const FormHandler &handler : handlers_)
        if (handler.Name == name) {
            // The closure takes its own copy of the call, so it does not depend on the loader's
            // table, but it holds the form by pointer and must not be run after the form is gone.
            auto call = handler.Call;
            return [form = &form_, call](TObject *sender) { call(*form, sender); };
        }
    throw Exception(LayoutError(resource_, line, className_ + " has no handler " + name));
}

TComponent *FormLoader::Claim(std::string_view member, const char *expectedClass, bool (*isExpected)(TComponent *)) {
    for (LayoutControl &entry : controls_) {
        if (entry.Control->GetName() != member) continue;
        // The class is checked before the entry is marked, so a control of the wrong class stays
        // unclaimed.
        if (!isExpected(entry.Control))
            throw Exception(LayoutError(resource_, entry.Line,
                                        "the member " + std::string(member) + " of " + className_ + " is a " + expectedClass +
                                            ", but the control " + entry.Control->GetName() + " is a " + entry.Control->ClassName()));
        entry.Claimed = true;
        return entry.Control;
    }
    throw Exception(LayoutError(resource_, 0, "the member " + std::string(member) + " of " + className_ + " has no control in the layout"));
}

// Stops at the first unclaimed control in creation order, so it makes sense only after the last
// Claim.
void FormLoader::CheckEveryControlClaimed() const {
    for (const LayoutControl &entry : controls_)
        if (!entry.Claimed)
            throw Exception(LayoutError(resource_, entry.Line, "the control " + entry.Control->GetName() + " has no member in " + className_));
}

} // namespace tw
