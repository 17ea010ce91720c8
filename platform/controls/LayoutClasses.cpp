#include "LayoutClasses.h"

#include "TButton.h"
#include "TColorBox.h"
#include "TComboBox.h"
#include "TCustomForm.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"
#include "win32/CodePage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tw {

namespace {

// Reads a property's value as the type its setter takes, or raises an error that names the
// property, the resource and the line.
class Value {
public:
    Value(const LayoutProperty &property, const LayoutContext &context) : property_(property), context_(context) {}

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

using Setter = void (*)(TControl &, const Value &);
struct SetterEntry {
    std::string_view Name;
    Setter Apply;
};
using SetterTable = std::vector<SetterEntry>;

template <class C>
C &As(TControl &c) { return static_cast<C &>(c); }

const std::initializer_list<std::pair<std::string_view, TFontStyle>> FontStyleNames = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
const std::initializer_list<std::pair<std::string_view, BYTE>> CharsetNames = {
    {"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}, {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET}};

// Every control.
const SetterTable ControlSetters = {
    {"Left", [](TControl &c, const Value &v) { c.SetLeft(v.Int()); }},
    {"Top", [](TControl &c, const Value &v) { c.SetTop(v.Int()); }},
    {"Width", [](TControl &c, const Value &v) { c.SetWidth(v.Int()); }},
    {"Height", [](TControl &c, const Value &v) { c.SetHeight(v.Int()); }},
    {"Visible", [](TControl &c, const Value &v) { c.SetVisible(v.Bool()); }},
    {"AccessibleName", [](TControl &c, const Value &v) { c.SetAccessibleName(v.Text()); }},
    {"Enabled", [](TControl &c, const Value &v) { c.SetEnabled(v.Bool()); }},
    {"Color", [](TControl &c, const Value &v) { c.SetColor(v.Color()); }},
    {"ParentFont", [](TControl &c, const Value &v) { c.SetParentFont(v.Bool()); }},
    {"Font.Name", [](TControl &c, const Value &v) { c.GetFont()->SetName(v.Text()); }},
    {"Font.Height", [](TControl &c, const Value &v) { c.GetFont()->SetHeight(v.Int()); }},
    {"Font.Size", [](TControl &c, const Value &v) { c.GetFont()->SetSize(v.Int()); }},
    {"Font.Color", [](TControl &c, const Value &v) { c.GetFont()->SetColor(v.Color()); }},
    {"Font.Charset", [](TControl &c, const Value &v) { c.GetFont()->SetCharset(v.Enum(CharsetNames)); }},
    {"Font.Style",
     [](TControl &c, const Value &v) {
         TFontStyles styles;
         for (TFontStyle s : v.Set(FontStyleNames)) styles << s;
         c.GetFont()->SetStyle(styles);
     }},
};

// Controls that take the focus.
const SetterTable WinControlSetters = {
    {"TabOrder", [](TControl &c, const Value &v) { As<TWinControl>(c).SetTabOrder(v.Int()); }},
    {"TabStop", [](TControl &c, const Value &v) { As<TWinControl>(c).SetTabStop(v.Bool()); }},
};

const SetterTable FormSetters = {
    {"Caption", [](TControl &c, const Value &v) { c.SetText(v.Text()); }},
    {"ClientWidth", [](TControl &c, const Value &v) { As<TCustomForm>(c).SetClientWidth(v.Int()); }},
    {"ClientHeight", [](TControl &c, const Value &v) { As<TCustomForm>(c).SetClientHeight(v.Int()); }},
    {"BorderStyle",
     [](TControl &c, const Value &v) {
         As<TCustomForm>(c).SetBorderStyle(v.Enum<TFormBorderStyle>({{"bsNone", bsNone},
                                                                     {"bsSingle", bsSingle},
                                                                     {"bsSizeable", bsSizeable},
                                                                     {"bsDialog", bsDialog},
                                                                     {"bsToolWindow", bsToolWindow},
                                                                     {"bsSizeToolWin", bsSizeToolWin}}));
     }},
    {"BorderIcons",
     [](TControl &c, const Value &v) {
         TBorderIcons icons;
         for (TBorderIcon i : v.Set<TBorderIcon>(
                  {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}}))
             icons << i;
         As<TCustomForm>(c).SetBorderIcons(icons);
     }},
    {"PixelsPerInch",
     [](TControl &c, const Value &v) {
         if (v.Int() <= 0) v.Unknown();
         As<TCustomForm>(c).SetPixelsPerInch(v.Int());
     }},
    // The height of "0" in the window font when the layout was made; the scaling rule measures the
    // font itself, so the value is checked and kept for nobody.
    {"TextHeight",
     [](TControl &, const Value &v) {
         if (v.Int() <= 0) v.Unknown();
     }},
    // The creation event always runs after the constructors; the old order is not available.
    {"OldCreateOrder",
     [](TControl &, const Value &v) {
         if (v.Bool()) v.Fail("OldCreateOrder = true is not supported: OnCreate runs after the constructors");
     }},
    {"OnCreate", [](TControl &c, const Value &v) { As<TCustomForm>(c).OnCreate = v.Handler(); }},
};

const SetterTable ButtonSetters = {
    {"Caption", [](TControl &c, const Value &v) { c.SetText(v.Text()); }},
    {"OnClick", [](TControl &c, const Value &v) { As<TButton>(c).OnClick = v.Handler(); }},
};

const SetterTable PanelSetters = {
    {"Caption", [](TControl &c, const Value &v) { c.SetText(v.Text()); }},
    {"BevelOuter",
     [](TControl &c, const Value &v) {
         As<TPanel>(c).SetBevelOuter(v.Enum<TBevelCut>({{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}}));
     }},
    {"DoubleBuffered", [](TControl &c, const Value &v) { As<TPanel>(c).SetDoubleBuffered(v.Bool()); }},
};

const SetterTable GroupBoxSetters = {
    {"Caption", [](TControl &c, const Value &v) { c.SetText(v.Text()); }},
};

const SetterTable LabelSetters = {
    {"Caption", [](TControl &c, const Value &v) { c.SetText(v.Text()); }},
    {"AutoSize", [](TControl &c, const Value &v) { As<TLabel>(c).SetAutoSize(v.Bool()); }},
    {"FocusControl",
     [](TControl &c, const Value &v) {
         TLabel *label = &As<TLabel>(c);
         v.Reference<TWinControl>("a control that takes the focus", [label](TWinControl *control) { label->SetFocusControl(control); });
     }},
};

const SetterTable EditSetters = {
    {"Text", [](TControl &c, const Value &v) { c.SetText(v.Text()); }},
};

const SetterTable ComboBoxSetters = {
    {"Text", [](TControl &c, const Value &v) { c.SetText(v.Text()); }},
    {"Items", [](TControl &c, const Value &v) { As<TComboBox>(c).GetItems()->Assign(v.Strings()); }},
    {"ItemHeight", [](TControl &c, const Value &v) { As<TComboBox>(c).SetItemHeight(v.Int()); }},
    {"ItemIndex",
     [](TControl &c, const Value &v) {
         const int index = v.Int();
         if (index < -1 || index >= As<TComboBox>(c).GetItems()->GetCount()) v.Fail("ItemIndex " + std::to_string(index) + " is not an entry of Items");
         As<TComboBox>(c).SetItemIndex(index);
     }},
};

const SetterTable ColorBoxSetters = {
    {"Selected",
     [](TControl &c, const Value &v) {
         const TColor color = v.Color();
         bool listed = false;
         for (int i = 0; i < ListedColorCount; ++i) listed = listed || ColorNames[static_cast<std::size_t>(i)].Value == color;
         if (!listed) v.Unknown();
         As<TColorBox>(c).SetSelected(color);
     }},
    {"ItemHeight",
     [](TControl &c, const Value &v) {
         if (v.Int() <= 0) v.Unknown();
         As<TColorBox>(c).SetItemHeight(v.Int());
     }},
};

struct ClassEntry {
    std::string_view Name;
    TControl *(*Create)(TComponent *owner);
    std::vector<const SetterTable *> Tables;
};

// The owner takes each new control into its list in the control's constructor.
const std::vector<ClassEntry> &Classes() {
    static const std::vector<ClassEntry> classes = {
        {"TButton", [](TComponent *o) -> TControl * { return new TButton(o); }, {&ButtonSetters, &WinControlSetters, &ControlSetters}},
        {"TPanel", [](TComponent *o) -> TControl * { return new TPanel(o); }, {&PanelSetters, &WinControlSetters, &ControlSetters}},
        {"TImage", [](TComponent *o) -> TControl * { return new TImage(o); }, {&ControlSetters}},
        {"TGroupBox", [](TComponent *o) -> TControl * { return new TGroupBox(o); }, {&GroupBoxSetters, &WinControlSetters, &ControlSetters}},
        {"TLabel", [](TComponent *o) -> TControl * { return new TLabel(o); }, {&LabelSetters, &ControlSetters}},
        {"TEdit", [](TComponent *o) -> TControl * { return new TEdit(o); }, {&EditSetters, &WinControlSetters, &ControlSetters}},
        {"TComboBox", [](TComponent *o) -> TControl * { return new TComboBox(o); }, {&ComboBoxSetters, &WinControlSetters, &ControlSetters}},
        {"TColorBox", [](TComponent *o) -> TControl * { return new TColorBox(o); }, {&ColorBoxSetters, &WinControlSetters, &ControlSetters}},
    };
    return classes;
}

const std::vector<const SetterTable *> FormTables = {&FormSetters, &ControlSetters};

const std::vector<const SetterTable *> &TablesFor(const TControl &target) {
    if (dynamic_cast<const TCustomForm *>(&target) != nullptr) return FormTables;
    for (const ClassEntry &entry : Classes())
        if (entry.Name == target.ClassName()) return entry.Tables;
    static const std::vector<const SetterTable *> none;
    return none;
}

} // namespace

TControl *CreateLayoutControl(std::string_view className, TComponent *owner) {
    for (const ClassEntry &entry : Classes())
        if (entry.Name == className) return entry.Create(owner);
    return nullptr;
}

void ApplyLayoutProperty(TControl &target, const LayoutProperty &property, const LayoutContext &context) {
    const Value value(property, context);
    for (const SetterTable *table : TablesFor(target))
        for (const SetterEntry &entry : *table)
            if (entry.Name == property.name) {
                entry.Apply(target, value);
                return;
            }
    value.Fail(target.ClassName() + " has no property " + property.name);
}

} // namespace tw
