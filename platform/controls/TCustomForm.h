#pragma once

#include "TScrollingWinControl.h"
#include "runtime/Exception.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class TCustomForm;

namespace tw {
struct LayoutObject;
}

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

// A set of border icons, as a bit mask.
class TBorderIcons {
public:
    TBorderIcons() = default;
    TBorderIcons(std::initializer_list<TBorderIcon> icons) {
        for (TBorderIcon i : icons) bits_ |= i;
    }
    bool Contains(TBorderIcon i) const { return (bits_ & i) != 0; }
    TBorderIcons &operator<<(TBorderIcon i) { bits_ |= i; return *this; }
    bool operator==(const TBorderIcons &) const = default;

private:
    unsigned bits_ = 0;
};

namespace tw {

// One entry of a form's handler table: a method of the derived form under the name the layout
// uses for it.
struct FormHandler {
    std::string Name;
    std::function<void(TCustomForm &form, TObject *sender)> Call;
};

// What Bind returns: converts to a pointer to the control class the member asks for.
class BindProxy {
public:
    BindProxy(TCustomForm &form, std::string_view member) : form_(form), member_(member) {}
    template <class T>
    operator T *() const;

private:
    TCustomForm &form_;
    std::string_view member_;
};

} // namespace tw

// A top-level window built from its layout description.
//
// How a form comes to be. TCustomForm(owner, resourceName, handlers) is the base constructor of
// every form class. It looks up the resource (the layout file compiled in under that name), parses
// it, and applies it: it sets the form's own stored properties, creates each control in the order
// the layout lists them (owned by the form, parent as the layout nests them), sets the controls'
// stored properties, binds each event (OnCreate, OnClick) by name to the entry of the handler table,
// resolves the references from one control to another (a label's FocusControl) once every control
// exists, scales everything when the screen needs it (below), and gives the client area its size. An entry
// of the handler table, made by Handler(name, &Derived::Method), is a type-erased closure that turns
// the form into Derived only when it is called, that is after construction, never while the base
// constructor runs. Then the derived class's member initializers run, in declaration order: each
// `TButton *Button1 = Bind("Button1");` asks for the control the layout created under that name,
// checks its class, and marks it claimed; a missing control or one of another class raises an
// Exception that names the resource and the member. Whoever creates the form (the application's
// CreateForm) calls AfterConstruction once the constructors are done: it raises an Exception for a
// control that no member claimed, and then runs OnCreate through the handler guard.
//
// Scaling: the layout's pixels are for 96 pixels per inch. On a screen of another density the
// window font's height is scaled to the screen, and when the height of "0" in the scaled font
// exceeds its height in the stored font, every stored position and size, and the client area,
// grows by the ratio of the two heights. The layout and its font never shrink below their stored
// size (a sparser screen shows them as stored), and they grow only as far as the client area still
// fits the screen's available area, at most eightfold; beyond that the font stays smaller too.
// At 96 pixels per inch nothing changes.
//
// Placement: when the form is first shown it keeps its stored place where the whole window fits
// the screen's available area there; otherwise it moves left and up just enough to fit, and never
// so far that its top-left corner and title bar leave the screen.
class TCustomForm : public TScrollingWinControl {
public:
    TCustomForm(TComponent *owner, std::string_view resourceName, std::initializer_list<tw::FormHandler> handlers);
    ~TCustomForm() override;

    // The class the layout names (the derived form's class).
    bool AcceptsControls() const override { return true; }
    AnsiString ClassName() const override { return layoutClassName_.empty() ? "TCustomForm" : layoutClassName_; }
    // The properties a form's layout may store for this class (StoredProperties.h).
    static const tw::StoredProperties &StoredTable();
    const tw::StoredProperties &Stored() const override;
    void AfterConstruction() override;

    // Left and Top are the outer top-left corner on the screen; Width and Height the outer size.
    int GetWidth() const override;
    int GetHeight() const override;
    void SetBounds(int left, int top, int width, int height) override;
    int GetClientWidth() const { return clientWidth_; }
    void SetClientWidth(int value);
    int GetClientHeight() const { return clientHeight_; }
    void SetClientHeight(int value);

    TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons GetBorderIcons() const { return borderIcons_; }
    void SetBorderIcons(const TBorderIcons &value);
    int GetPixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value);

    void SetText(const AnsiString &value) override;
    void SetVisible(bool value) override;

    Property<&TCustomForm::GetClientWidth, &TCustomForm::SetClientWidth> ClientWidth{this};
    Property<&TCustomForm::GetClientHeight, &TCustomForm::SetClientHeight> ClientHeight{this};
    Property<&TCustomForm::GetBorderStyle, &TCustomForm::SetBorderStyle> BorderStyle{this};
    Property<&TCustomForm::GetBorderIcons, &TCustomForm::SetBorderIcons> BorderIcons{this};
    Property<&TCustomForm::GetPixelsPerInch, &TCustomForm::SetPixelsPerInch> PixelsPerInch{this};

    TNotifyEvent OnCreate;

    void Show();
    void Hide();
    // Asks the window to close: it hides, and the close hook runs (the application's main form
    // ends the message loop that way).
    void Close();
    void SetCloseHook(std::function<void()> hook) { closeHook_ = std::move(hook); }

    // Moves the focus to the next (or previous) control in tab order, round the form.
    void SelectNext(bool forward);
    // The focusable controls in the order Tab visits them.
    std::vector<TWinControl *> TabCycle() const;

    // Used by BindProxy: the layout's control of that name, claimed for the member.
    template <class T>
    T *BindMember(std::string_view member) {
        return static_cast<T *>(Claim(member, T::StaticClassName, [](TComponent *c) { return dynamic_cast<T *>(c) != nullptr; }));
    }

    // Called by the window when the user closes it.
    void WindowClosed();

protected:
    template <class D>
    static tw::FormHandler Handler(std::string_view name, void (D::*method)(TObject *)) {
        return {std::string(name), [method](TCustomForm &form, TObject *sender) { (static_cast<D &>(form).*method)(sender); }};
    }
    tw::BindProxy Bind(std::string_view member) { return tw::BindProxy(*this, member); }

    void ApplyBounds() override;

private:
    struct LayoutControl {
        TControl *Control;
        int Line;
        bool Claimed;
    };

    void ApplyLayout(std::string_view text);
    void CreateChildren(TWinControl &parent, const tw::LayoutObject &object);
    void ApplyProperties(TControl &control, const tw::LayoutObject &object);
    void ScaleLayout();
    // The largest height of "0" at which the scaled client area fits the screen.
    int LargestTextHeight(int storedTextHeight) const;
    void FitOnScreen();
    TComponent *Claim(std::string_view member, const char *expectedClass, bool (*isExpected)(TComponent *));
    TNotifyEvent FindHandler(const std::string &name, int line);
    int FrameWidth() const;
    int FrameHeight() const;
    void ApplyWindowFlags();

    std::string resourceName_;
    AnsiString layoutClassName_;
    std::vector<tw::FormHandler> handlers_;
    std::vector<LayoutControl> layoutControls_;
    std::vector<std::function<void()>> laterSteps_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    int pixelsPerInch_ = 96;
    bool shownBefore_ = false;
    std::function<void()> closeHook_;
};

template <class T>
tw::BindProxy::operator T *() const {
    return form_.template BindMember<T>(member_);
}
