#pragma once

#include <memory>

class QApplication;
class QObject;

namespace tw {

// What the process sets up before WinMain and takes down after it, in this order: device pixels
// (the toolkit's own scaling off), the toolkit's application on its display (see OpenDisplay), the
// guard of fixed window sizes on Wayland, the screen's pixels per inch, the
// system colours from the desktop's palette (again whenever it changes), and the global
// Application. The destructor frees Application (and with it every form) and then the toolkit.
class ProcessStartup {
public:
    ProcessStartup(int &argc, char **argv);
    ~ProcessStartup();
    ProcessStartup(const ProcessStartup &) = delete;
    ProcessStartup &operator=(const ProcessStartup &) = delete;

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QObject> paletteWatcher_;
    std::unique_ptr<QObject> fixedSizes_;
};

} // namespace tw
