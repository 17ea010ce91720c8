#include "LayoutClasses.h"

#include "StoredProperties.h"
#include "TButton.h"
#include "TColorBox.h"
#include "TComboBox.h"
#include "TCustomForm.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"

#include <vector>

namespace tw {

namespace {

struct ClassEntry {
    std::string_view Name;
    TControl *(*Create)(TComponent *owner);
};

// The owner takes each new control into its list in the control's constructor.
template <class C>
ClassEntry Entry() {
    return {C::StaticClassName, [](TComponent *owner) -> TControl * { return new C(owner); }};
}

// The classes a layout may name: one line each. What each may store is declared beside it.
const std::vector<ClassEntry> &Classes() {
    static const std::vector<ClassEntry> classes = {
        Entry<TButton>(), Entry<TPanel>(),    Entry<TImage>(),    Entry<TGroupBox>(),
        Entry<TLabel>(),  Entry<TEdit>(),     Entry<TComboBox>(), Entry<TColorBox>(),
    };
    return classes;
}

} // namespace

TControl *CreateLayoutControl(std::string_view className, TComponent *owner) {
    for (const ClassEntry &entry : Classes())
        if (entry.Name == className) return entry.Create(owner);
    return nullptr;
}

void ApplyLayoutProperty(TControl &target, const LayoutProperty &property, const LayoutContext &context) {
    const StoredValue value(property, context);
    if (const StoredProperty *stored = target.Stored().Find(property.name)) return stored->Set(target, value);
    value.Fail(target.ClassName() + " has no property " + property.name);
}

} // namespace tw
