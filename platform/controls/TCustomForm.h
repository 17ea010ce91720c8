#pragma once

#include "FormLoader.h"
#include "TScrollingWinControl.h"
#include "runtime/Exception.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCustomForm;

namespace tw {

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
// every form class. It makes the window and has the form loader (FormLoader.h) apply the layout
// resource of that name, scaled for the screen's density (FormScaling.h). An entry of the handler
// table, made by Handler(name, &Derived::Method), is a type-erased closure that turns the form
// into Derived only when it is called, that is after construction, never while the base
// constructor runs. Then the derived class's member initializers run, in declaration order: each
// `TButton *Button1 = Bind("Button1");` asks for the control the layout created under that name,
// checks its class, and marks it claimed; a missing control or one of another class raises an
// Exception that names the resource and the member. Whoever creates the form (the application's
// CreateForm) calls AfterConstruction once the constructors are done: it raises an Exception for a
// control that no member claimed, and then runs OnCreate through the handler guard.
//
// Placement: when the form is first shown it goes where PlaceOnScreen (FormScaling.h) puts it.
class TCustomForm : public TScrollingWinControl, private tw::FormEvents {
public:
    TCustomForm(TComponent *owner, std::string_view resourceName, std::initializer_list<tw::FormHandler> handlers);
    ~TCustomForm() override;

    // The class the layout names (the derived form's class).
    bool AcceptsControls() const override { return true; }
    AnsiString ClassName() const override { return loader_->ClassName().empty() ? "TCustomForm" : loader_->ClassName(); }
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
    void SetClientSize(int width, int height);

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
    void SelectNext(bool forward) override;
    // The focusable controls in the order Tab visits them.
    std::vector<TWinControl *> TabCycle() const;

    // Used by BindProxy: the layout's control of that name, claimed for the member.
    template <class T>
    T *BindMember(std::string_view member) {
        return static_cast<T *>(loader_->Claim(member, T::StaticClassName, [](TComponent *c) { return dynamic_cast<T *>(c) != nullptr; }));
    }

protected:
    template <class D>
    static tw::FormHandler Handler(std::string_view name, void (D::*method)(TObject *)) {
        return {std::string(name), [method](TCustomForm &form, TObject *sender) { (static_cast<D &>(form).*method)(sender); }};
    }
    tw::BindProxy Bind(std::string_view member) { return tw::BindProxy(*this, member); }

    void ApplyBounds() override;

private:
    tw::FormPeer &Window() const { return PeerAs<tw::FormPeer>(); }
    void FitOnScreen();
    int FrameWidth() const;
    int FrameHeight() const;
    // Puts the border style and icons on the window; while the layout is being applied, held back
    // until the frame is asked for or the layout is done.
    void ApplyWindowFlags();
    void ApplyHeldWindowFlags() const;
    // What the window reports.
    void WindowClosed() override;

    std::unique_ptr<tw::FormLoader> loader_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    int pixelsPerInch_ = 96;
    bool shownBefore_ = false;
    mutable bool flagsHeld_ = false;
    std::function<void()> closeHook_;
};

template <class T>
tw::BindProxy::operator T *() const {
    return form_.template BindMember<T>(member_);
}
