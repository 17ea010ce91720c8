#pragma once

#include "LayoutReader.h"
#include "TObject.h"

#include <functional>
#include <string>
#include <string_view>

class TComponent;
class TControl;

// The classes a layout may name and, for each, one table of typed setters for the properties the
// layout may store. Anything else is an error naming the resource and the line.
namespace tw {

struct LayoutContext {
    std::string_view Resource;
    // The form's handler of that name as an event closure; raises for an unknown handler.
    std::function<TNotifyEvent(const std::string &name, int line)> FindHandler;
    // The form's component of that name, or null.
    std::function<TComponent *(const std::string &name)> FindComponent;
    // Runs the step once every control of the layout exists (references to other controls).
    std::function<void(std::function<void()> step)> Later;
};

// A new control of the named class, owned by owner; null for a class the layout cannot name.
TControl *CreateLayoutControl(std::string_view className, TComponent *owner);

// Sets one stored property on the control (or the form).
void ApplyLayoutProperty(TControl &target, const LayoutProperty &property, const LayoutContext &context);

} // namespace tw
