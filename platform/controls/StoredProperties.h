#pragma once

#include "LayoutClasses.h"
#include "LayoutReader.h"
#include "TComponent.h"
#include "graphics/TColor.h"
#include "runtime/Exception.h"
#include "win32/CodePage.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TControl;

// The properties a form's layout may store for a class of control, declared beside the class
// (TButton.cpp holds TButton's): each has a name and sets the control from the stored value. A
// class's table names the table of the class it takes properties from, which is searched next.
namespace tw {

// Reads a property's value as the type its setter takes, or raises an error that names the
// property, the resource and the line.
class StoredValue {
public:
    StoredValue(const LayoutProperty &property, const LayoutContext &context) : property_(property), context_(context) {}

    [[noreturn]] void Fail(const std::string &what) const {
        throw Exception(LayoutError(context_.Resource, property_.line, what));
    }
    [[noreturn]] void Unknown() const {
        Fail(Shown() + " is not a value of " + property_.name);
    }

    int Int() const {
        if (v().kind != LayoutValue::Integer) Fail(property_.name + " takes a number, not " + Shown());
        return static_cast<int>(v().integer);
    }
    bool Bool() const {
        if (v().kind == LayoutValue::Identifier && v().text == "true") return true;
        if (v().kind == LayoutValue::Identifier && v().text == "false") return false;
        Fail(property_.name + " takes true or false, not " + Shown());
    }
    // A layout string (UTF-8) as 8-bit text in the ANSI code page.
    AnsiString Text() const {
        if (v().kind != LayoutValue::String) Fail(property_.name + " takes a string, not " + Shown());
        return Ansi(v().text);
    }
    std::vector<AnsiString> Strings() const {
        if (v().kind != LayoutValue::List) Fail(property_.name + " takes a list of strings, not " + Shown());
        std::vector<AnsiString> result;
        for (const std::string &s : v().items) result.push_back(Ansi(s));
        return result;
    }
    TColor Color() const {
        if (v().kind == LayoutValue::Integer) return static_cast<TColor>(v().integer);
        if (v().kind != LayoutValue::Identifier) Fail(property_.name + " takes a colour, not " + Shown());
        if (auto color = IdentToColor(v().text)) return *color;
        Unknown();
    }
    template <class E>
    E Enum(std::initializer_list<std::pair<std::string_view, E>> names) const {
        if (v().kind != LayoutValue::Identifier) Fail(property_.name + " takes a name, not " + Shown());
        for (const auto &[name, value] : names)
            if (name == v().text) return value;
        Unknown();
    }
    template <class E>
    std::vector<E> Set(std::initializer_list<std::pair<std::string_view, E>> names) const {
        if (v().kind != LayoutValue::Set) Fail(property_.name + " takes a set such as [a, b], not " + Shown());
        std::vector<E> result;
        for (const std::string &item : v().items) {
            auto it = std::find_if(names.begin(), names.end(), [&](const auto &n) { return n.first == item; });
            if (it == names.end()) Fail(item + " is not a value of " + property_.name);
            result.push_back(it->second);
        }
        return result;
    }
    // A reference to another control of the layout, by its name: set resolves it once every
    // control exists; a name no control has, or a control of another kind, is an error.
    template <class C>
    void Reference(const char *kind, std::function<void(C *)> set) const {
        if (v().kind != LayoutValue::Identifier) Fail(property_.name + " takes the name of a control, not " + Shown());
        const std::string name = v().text;
        const std::string propertyName = property_.name;
        const LayoutContext &context = context_;
        const int line = property_.line;
        std::function<TComponent *(const std::string &)> find = context.FindComponent;
        const std::string resource(context.Resource);
        context.Later([=] {
            TComponent *component = find(name);
            if (component == nullptr) throw Exception(LayoutError(resource, line, "there is no control " + name + " for " + propertyName));
            C *control = dynamic_cast<C *>(component);
            if (control == nullptr)
                throw Exception(LayoutError(resource, line, propertyName + " takes " + kind + ", and " + name + " is a " + component->ClassName()));
            set(control);
        });
    }
    TNotifyEvent Handler() const {
        if (v().kind != LayoutValue::Identifier) Fail(property_.name + " takes the name of a handler, not " + Shown());
        return context_.FindHandler(v().text, property_.line);
    }

private:
    const LayoutValue &v() const { return property_.value; }
    static AnsiString Ansi(const std::string &utf8) { return WideToAnsi(AnsiToWide(utf8, CP_UTF8)); }
    std::string Shown() const {
        switch (v().kind) {
        case LayoutValue::Integer: return std::to_string(v().integer);
        case LayoutValue::String: return "a string";
        case LayoutValue::Identifier: return v().text;
        case LayoutValue::Set: return "a set";
        case LayoutValue::List: return "a list";
        }
        return "a value";
    }

    const LayoutProperty &property_;
    const LayoutContext &context_;
};

// One stored property: its name as the layout spells it, and how it is set on the control.
struct StoredProperty {
    std::string_view Name;
    std::function<void(TControl &, const StoredValue &)> Set;
};

struct StoredProperties {
    const StoredProperties *Base; // searched after these; null at the root
    std::vector<StoredProperty> Own;

    // The property of that name here or in a base table; null when the class has none.
    const StoredProperty *Find(std::string_view name) const {
        for (const StoredProperties *table = this; table != nullptr; table = table->Base)
            for (const StoredProperty &property : table->Own)
                if (property.Name == name) return &property;
        return nullptr;
    }
};

// The control as the class whose table names the property.
template <class C>
C &As(TControl &control) { return static_cast<C &>(control); }

} // namespace tw
