#pragma once

#include "controls/ControlsContext.h"

#include <string>
#include <vector>

// What a message box would have shown.
struct ShownBox {
    std::string Text;
    std::string Caption;
    UINT Flags;
};

// The message boxes of a test process, recorded instead of shown, so that a test reads what a user
// would have seen and no test can hang on a modal box. A box is answered at once: OK, and a
// question with the answer a test has set (No unless a test says otherwise).
class MessageBoxes {
public:
    // What the controls settings take as their message box.
    tw::MessageBoxReporter Reporter();

    const std::vector<ShownBox> &Shown() const { return shown_; }
    // The boxes with the error icon.
    std::vector<ShownBox> Errors() const;
    void Clear() { shown_.clear(); }
    void AnswerQuestionsWith(int answer) { answer_ = answer; }

private:
    std::vector<ShownBox> shown_;
    int answer_ = 7; // IDNO
};

// The process's one recorder, which the gui tests' mains install.
MessageBoxes &RecordedBoxes();
