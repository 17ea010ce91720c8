/*
 * Records message boxes and answers them at once; the reporter, the tests and RecordedBoxes share
 * one list.
 */
#include "MessageBoxes.h"

#include "win32/WinUser.h"

tw::MessageBoxReporter MessageBoxes::Reporter() {
    // The reporter keeps a pointer to this recorder, which therefore has to outlive it.
    return [this](const std::string &text, const std::string &caption, UINT flags) {
        shown_.push_back({text, caption, flags});
        return (flags & 0x0F) == MB_YESNO ? answer_ : IDOK;
    };
}

std::vector<ShownBox> MessageBoxes::Errors() const {
    std::vector<ShownBox> errors;
    for (const ShownBox &box : shown_)
        if ((box.Flags & 0xF0) == MB_ICONERROR) errors.push_back(box);
    return errors;
}

MessageBoxes &RecordedBoxes() {
    static MessageBoxes boxes;
    return boxes;
}
