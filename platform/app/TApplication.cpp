/*
 * Ties start-up, the message loop and error reporting to one application object. The constructor
 * installs two hooks that capture this, so reported errors arrive at HandleException and prompts
 * at MessageBox, and the destructor clears them before the forms go. The first form created
 * becomes the main form, and its close hook posts the quit message that lets Run return. Errors
 * leaving Initialize or Run become an Exception on the way.
 */
#include "TApplication.h"

#include "ApplicationTitle.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "Shell.h"
#include "controls/HandlerGuard.h"
#include "controls/UserPrompt.h"
#include "runtime/Translation.h"
#include "win32/WinUser.h"

namespace {

AnsiString UnexpectedError() { return tw::AnsiTr("An unexpected error occurred."); }

} // namespace

namespace tw {

AnsiString ForeignErrorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        // bad_alloc is itself a std::exception, so its handler has to stand first to give this
        // translated reason in place of what().
        return UnexpectedError() + "\n" + AnsiTr("There is not enough memory.");
    } catch (const std::exception &exception) {
        const char *reason = exception.what();
        if (reason == nullptr || *reason == '\0') return UnexpectedError();
        return UnexpectedError() + "\n" + reason;
    } catch (...) {
        return UnexpectedError();
    }
}

void RethrowAsException() {
    try {
        // A bare throw needs an exception being handled, else it calls std::terminate; it passes
        // on the same object, so a class derived from Exception keeps its type.
        throw;
    } catch (const Exception &) {
        throw;
    } catch (...) {
        throw Exception(ForeignErrorMessage(std::current_exception()));
    }
}

} // namespace tw

TApplication::TApplication(TComponent *owner) : TComponent(owner) {
    SetName("Application");
    if (const std::optional<std::string> path = tw::ExecutablePath()) {
        title_ = tw::ApplicationTitle(*path);
        tw::LoadApplicationIcon();
    }
    tw::SetErrorReporter([this](std::exception_ptr error) { HandleException(error); });
    tw::SetUserPrompt([this](const AnsiString &text, UINT flags) { return MessageBox(text, title_, flags); });
}

TApplication::~TApplication() {
    tw::SetErrorReporter(nullptr);
    tw::SetUserPrompt(nullptr);
    mainForm_ = nullptr;
    // Done here and not left to the base destructor: while this body runs, virtual calls still
    // reach this class's ComponentRemoved.
    DestroyComponents();
}

void TApplication::Initialize() {
    try {
        if (InitProc) InitProc();
    } catch (...) {
        tw::RethrowAsException();
    }
}

void TApplication::FormCreated(TCustomForm *form) {
    // CreateForm calls this only after AfterConstruction has succeeded, so a form whose making
    // failed never becomes the main form.
    if (mainForm_ != nullptr) return;
    mainForm_ = form;
    form->SetCloseHook([this] { Terminate(); });
}

void TApplication::ComponentRemoved(TComponent *component) {
    if (component == mainForm_) mainForm_ = nullptr;
}

void TApplication::Run() {
    try {
        if (mainForm_ == nullptr) return;
        mainForm_->Show();
        tw::RunMessageLoop();
    } catch (...) {
        tw::RethrowAsException();
    }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ShowException(const Exception *exception) {
    // A box without text tells the user nothing: an error without a message says that it is one.
    const bool hasMessage = exception != nullptr && !exception->Message.empty();
    MessageBox(hasMessage ? exception->Message : UnexpectedError(), title_, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const AnsiString &text, const AnsiString &caption, UINT flags) {
    return tw::ShowMessageBox(text, caption, flags);
}

void TApplication::HandleException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (EAbort &) {
    } catch (Exception &exception) {
        // The handler gets the address of the caught object, valid only during the call. EAbort,
        // caught above, ends without any report.
        if (OnException) OnException(this, &exception);
        else ShowException(&exception);
    } catch (...) {
        MessageBox(tw::ForeignErrorMessage(std::current_exception()), title_, MB_OK | MB_ICONERROR);
    }
}

void TApplication::SysColorsChanged() {
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto *form = dynamic_cast<TCustomForm *>(GetComponent(i))) form->SysColorsChanged();
}
