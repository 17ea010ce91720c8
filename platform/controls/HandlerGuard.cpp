/*
 * Stops exceptions at the toolkit's boundary and passes them to the installed reporter, falling
 * back to standard error. Guarded reports at once, inside its catch, while ReportWhenUnwound posts
 * the report to the event loop. Only the posted path uses the context's waiting flag.
 */
#include "HandlerGuard.h"

#include "Peers.h"
#include "runtime/Exception.h"
#include "graphics/PlatformContext.h"
#include "runtime/Translation.h"

#include <cstdio>

namespace tw {

namespace {

// The last resort, where no reporter is installed or the reporter fails itself: the error goes to
// standard error, so that it is never lost without a word.
void WriteToStandardError(std::exception_ptr error) noexcept {
    const char *program = Platform().ProgramName().c_str();
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s: %s\n", program, e.Message.c_str());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", program, Tr("an unexpected error occurred"));
    }
}

void Report(std::exception_ptr error) noexcept {
    try {
        const ErrorReporter &reporter = Controls().Errors();
        if (!reporter) return WriteToStandardError(error);
        reporter(error);
    } catch (...) {
        // Two lines come out: first the error being reported, then the one that interrupted its
        // reporting.
        WriteToStandardError(error);
        WriteToStandardError(std::current_exception());
    }
}

} // namespace

void SetErrorReporter(ErrorReporter reporter) { Controls().SetErrorReporter(std::move(reporter)); }

void Guarded(const std::function<void()> &call) noexcept {
    try {
        call();
    } catch (const EAbort &) {
    } catch (...) {
        Report(std::current_exception());
    }
}

void ReportWhenUnwound(std::exception_ptr error) noexcept {
    bool &waiting = Controls().ErrorReportWaiting();
    if (waiting) return;
    try {
        waiting = true;
        // Report is noexcept, so the task clears the flag even after the reporter throws.
        const bool posted = PostToEventLoop([error] {
            Report(error);
            Controls().ErrorReportWaiting() = false;
        });
        // A dropped task never clears the flag; left set, it would silence every later report.
        if (!posted) waiting = false;
    } catch (...) {
        waiting = false;
    }
}

} // namespace tw
