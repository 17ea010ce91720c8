#pragma once

#include "TestPlatform.h"
#include "controls/ControlsContext.h"

#include <utility>

namespace tw::test {

// The floors of a test that makes controls, current for the object's life: a platform context of
// its own (TestPlatform, with `change`), then a controls context over it whose message boxes go to
// `boxes` (null: the platform's own box). It takes over the enclosing controls context's error
// reporter and question box, if there is one, so errors and questions still reach the
// application's message box.
//     tw::test::TestControls floors(RecordedBoxes().Reporter());
class TestControls {
public:
    explicit TestControls(MessageBoxReporter boxes = {}) : TestControls(std::move(boxes), [](PlatformSettings &) {}) {}
    template <class Change>
    TestControls(MessageBoxReporter boxes, Change change)
        : enclosing_(ControlsContext::Current()), platform_(std::move(change)), controls_(ControlsSettings{std::move(boxes)}) {
        if (enclosing_ != nullptr) {
            controls_.SetErrorReporter(enclosing_->Errors());
            controls_.SetUserPrompt(enclosing_->Prompt());
        }
    }

    PlatformContext &Platform() { return platform_.Context(); }
    ControlsContext &Controls() { return controls_; }

private:
    ControlsContext *enclosing_;
    TestPlatform platform_;
    ControlsContext controls_;
};

} // namespace tw::test
