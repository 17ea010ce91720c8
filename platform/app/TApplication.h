#pragma once

#include "controls/TComponent.h"
#include "controls/TCustomForm.h"
#include "runtime/Exception.h"
#include "win32/WinTypes.h"

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>

namespace tw {
// What the error box says about an error outside the Exception family: "An unexpected error
// occurred." and, where the error tells it, the reason.
AnsiString ForeignErrorMessage(std::exception_ptr error);
// Inside a catch block: rethrows an Exception as it is and anything else as an Exception with the
// message above, so that no report of start-up or of the loop is ever empty.
[[noreturn]] void RethrowAsException();
} // namespace tw

// The application object: its title (the caption of every error box), its icon, its forms and
// its main form, the message loop, and the reports of errors that escape event handlers.
class TApplication : public TComponent {
public:
    // The title comes from the executable's file name, the icon from the resource MAINICON.
    explicit TApplication(TComponent *owner);
    ~TApplication() override;

    AnsiString ClassName() const override { return "TApplication"; }

    // Initialize, CreateForm and Run pass every error on as an Exception (RethrowAsException).

    // Runs InitProc when one is installed; the program installs none.
    void Initialize();

    // Makes a form of class T owned by the application. *reference points at the new object once
    // its constructors are done and before its creation event (OnCreate, from AfterConstruction)
    // runs, so handlers of the creation can use it; when the creation fails it is set back to null
    // and the error passes on. The first form made becomes the main form.
    template <class T>
    void CreateForm(T **reference);

    // Shows the main form and handles messages until the quit message (PostQuitMessage) comes;
    // without a main form it returns at once.
    void Run();
    // Ends the message loop: closing the main form does this.
    void Terminate();

    // The error box: the exception's message, the title as caption, an OK button and the stop icon.
    void ShowException(const Exception *exception);
    // A modal message box over every window of the program; returns the button pressed.
    int MessageBox(const AnsiString &text, const AnsiString &caption, UINT flags);

    AnsiString GetTitle() const { return title_; }
    void SetTitle(const AnsiString &value) { title_ = value; }
    TCustomForm *GetMainForm() const { return mainForm_; }

    Property<&TApplication::GetTitle, &TApplication::SetTitle> Title{this};
    Property<&TApplication::GetMainForm> MainForm{this};

    // The start-up hook Initialize runs, and the application-wide error hook; both unset.
    std::function<void()> InitProc;
    std::function<void(TObject *sender, Exception *exception)> OnException;

    // Reports an error that escaped an event handler: OnException or the error box for an
    // Exception, and for anything else the platform's own box, "An unexpected error occurred."
    // with what the error says about itself.
    void HandleException(std::exception_ptr error);

    // The resolved system colours have changed: every form shows them anew.
    void SysColorsChanged();

protected:
    void ComponentRemoved(TComponent *component) override;

private:
    void FormCreated(TCustomForm *form);

    AnsiString title_;
    TCustomForm *mainForm_ = nullptr;
};

template <class T>
void TApplication::CreateForm(T **reference) {
    static_assert(std::is_base_of_v<TComponent, T>, "CreateForm makes components");
    // The application owns the form from its constructor on (it joins the application's
    // components there); the unique_ptr only frees it again when its making fails.
    std::unique_ptr<T> instance;
    try {
        instance = std::make_unique<T>(this);
    } catch (...) {
        *reference = nullptr;
        tw::RethrowAsException();
    }
    *reference = instance.get();
    try {
        instance->AfterConstruction();
    } catch (...) {
        *reference = nullptr;
        instance.reset();
        tw::RethrowAsException();
    }
    T *form = instance.release();
    if constexpr (std::is_base_of_v<TCustomForm, T>) FormCreated(form);
}
