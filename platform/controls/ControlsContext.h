#pragma once

#include "win32/ThreadContext.h"
#include "win32/WinTypes.h"

#include <exception>
#include <functional>
#include <string>

namespace tw {

// What a message box would say, and the button that closed it; text and caption are 8-bit in the
// ANSI code page.
using MessageBoxReporter = std::function<int(const std::string &text, const std::string &caption, UINT flags)>;
// Where an error that escaped an event handler goes (the application's error box).
using ErrorReporter = std::function<void(std::exception_ptr error)>;
// How a control asks the user a question (replace a file?): the application's message box with
// the buttons the flags name; the button pressed.
using UserPrompt = std::function<int(const std::string &text, UINT flags)>;

// What the controls' and the application's context is made with. The defaults are the program's
// own.
struct ControlsSettings {
    // Where the application's message boxes go; null: the platform's own box on the screen.
    MessageBoxReporter MessageBox;
};

// The state of the controls and the application shell above them: the application's message-box
// setting, the error reporter and the question box the application installs, whether an error
// report waits, and the order in which controls were made. The process start-up makes one after
// the drawing core's context (PlatformContext) and destroys it before; it holds nothing of the
// floors below, so a test may make a drawing core of its own under it for a while.
//
// It is current on its thread while it lives (ThreadContext); everything runs on the thread that
// made it: in a debug build, reaching it from another thread stops the program.
class ControlsContext : public ThreadContext<ControlsContext> {
public:
    explicit ControlsContext(ControlsSettings settings = {}) : settings_(std::move(settings)) {}

    const ControlsSettings &Settings() const { return settings_; }
    const MessageBoxReporter &MessageBox() const { return settings_.MessageBox; }

    // The application installs its error box here for the handler guard.
    const ErrorReporter &Errors() const { return errors_; }
    void SetErrorReporter(ErrorReporter reporter) { errors_ = std::move(reporter); }
    // And its message box for the controls' questions.
    const UserPrompt &Prompt() const { return prompt_; }
    void SetUserPrompt(UserPrompt prompt) { prompt_ = std::move(prompt); }

    // Whether an error report waits in the event queue or shows (the handler guard's
    // ReportWhenUnwound), so that a failure repeating at every event gives one box.
    bool &ErrorReportWaiting() { return errorReportWaiting_; }

    // Numbers in the order controls that take the focus were made, for their tab order.
    int NextControlSequence() { return ++controlSequence_; }

private:
    ControlsSettings settings_;
    ErrorReporter errors_;
    UserPrompt prompt_;
    bool errorReportWaiting_ = false;
    int controlSequence_ = 0;
};

// The current controls context of this thread. There must be one; in a debug build a call from a
// thread other than the context's stops the program with a message.
ControlsContext &Controls();

} // namespace tw
