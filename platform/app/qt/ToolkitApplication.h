#pragma once

#include <QApplication>

namespace tw {

// The toolkit's application with one addition: an error thrown anywhere inside the processing of
// an event (a widget's own code as much as ours) stops at that event. It is reported once the
// event has unwound (ReportWhenUnwound; an EAbort silently), and the loop goes on with the next
// event. The toolkit is not exception-safe, so nothing may pass through it.
class ToolkitApplication : public QApplication {
public:
    ToolkitApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace tw
