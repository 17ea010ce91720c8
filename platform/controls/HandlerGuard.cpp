#include "HandlerGuard.h"

#include "runtime/Exception.h"

namespace tw {

namespace {
ErrorReporter &Reporter() {
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

void SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

void Guarded(const std::function<void()> &call) noexcept {
    try {
        call();
    } catch (const EAbort &) {
    } catch (...) {
        try {
            if (Reporter()) Reporter()(std::current_exception());
        } catch (...) {
        }
    }
}

} // namespace tw
