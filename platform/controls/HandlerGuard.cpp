#include "HandlerGuard.h"

#include "runtime/Exception.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tw {

namespace {
ErrorReporter &Reporter() {
    static ErrorReporter reporter;
    return reporter;
}
bool reportWaiting = false;

void Report(std::exception_ptr error) noexcept {
    try {
        if (Reporter()) Reporter()(error);
    } catch (...) {
    }
}
} // namespace

void SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

void Guarded(const std::function<void()> &call) noexcept {
    try {
        call();
    } catch (const EAbort &) {
    } catch (...) {
        Report(std::current_exception());
    }
}

void ReportWhenUnwound(std::exception_ptr error) noexcept {
    if (reportWaiting || QCoreApplication::instance() == nullptr) return;
    try {
        reportWaiting = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [error] {
                Report(error);
                reportWaiting = false;
            },
            Qt::QueuedConnection);
    } catch (...) {
        reportWaiting = false;
    }
}

} // namespace tw
