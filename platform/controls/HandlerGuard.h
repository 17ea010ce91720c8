#pragma once

#include "ControlsContext.h"

#include <exception>
#include <functional>

// Every call from the toolkit into the program's code (a click, a form's creation event, a change
// of the desktop's palette) runs through Guarded, because no exception may cross into the toolkit.
// An EAbort is dropped without a word; any other error goes to the platform's error reporter, which
// the application installs (its error box). Where none is installed, or the reporter fails itself,
// the error is written to standard error.
namespace tw {

void Guarded(const std::function<void()> &call) noexcept;

// An error that escaped the toolkit's own processing of an event (a widget's code, not one of our
// handlers). It goes to the reporter once that processing has unwound, from the event loop, so the
// box never paints a control the failure left half-updated. While one such report waits or shows,
// further ones are dropped: a failure that repeats at every repaint gives one box, not a stream.
void ReportWhenUnwound(std::exception_ptr error) noexcept;

// Installs the reporter in the current controls context; null removes it.
void SetErrorReporter(ErrorReporter reporter);

} // namespace tw
