/*
 * Ends an error at the event that raised it: the event then counts as handled, because notify
 * returns true.
 */
#include "ToolkitApplication.h"

#include "controls/HandlerGuard.h"
#include "runtime/Exception.h"

namespace tw {

bool ToolkitApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort &) {
    } catch (...) {
        ReportWhenUnwound(std::current_exception());
    }
    return true;
}

} // namespace tw
