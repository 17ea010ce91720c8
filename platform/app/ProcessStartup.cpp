/*
 * Builds the process-wide state in order of dependence: environment, toolkit application, platform
 * context, system colours, then the global Application. While it stands, an event filter on the
 * toolkit application carries palette changes into the system colours and on to Application. The
 * destructor deletes Application first, while the platform context and toolkit it may use still
 * exist.
 */
#include "ProcessStartup.h"

#include "Application.h"
#include "DesktopSession.h"
#include "SystemColors.h"
#include "ToolkitApplication.h"
#include "controls/HandlerGuard.h"
#include "graphics/FontMatcher.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QScreen>

#include <cmath>
#include <cstdlib>

TApplication *Application = nullptr;

namespace tw {

namespace {

class PaletteWatcher : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
            Guarded([] {
                SetSystemColorsFromPalette(QApplication::palette());
                // Null between the filter's installation and the creation of Application, and
                // again once the destructor has cleared it.
                if (Application != nullptr) Application->SysColorsChanged();
            });
        }
        return false;
    }
};

} // namespace

ProcessStartup::ProcessStartup(int &argc, char **argv, PlatformSettings settings) {
    // Pixels are device pixels: the layout's own scaling rule is the only scaling.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    // Must happen before the toolkit application is constructed, since Qt reads its scaling
    // variables then.
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    {
        DisplayOpening opening(argc, argv);
        app_ = std::make_unique<ToolkitApplication>(argc, argv);
        opening.Opened();
    }
    RefuseDisplayWithoutWindow();
    fixedSizes_ = KeepFixedSizes();
    endOnSignals_ = EndOnSignals();
    // Closing the last window must not end Qt's loop by itself; PostQuitMessage ends it, with its
    // exit code.
    QApplication::setQuitOnLastWindowClosed(false);
    // A positive value from the caller wins; otherwise the screen's is rounded, so 95.6 becomes
    // 96.
    if (settings.PixelsPerInch <= 0)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            settings.PixelsPerInch = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    // The toolkit's own fontconfig configuration: the font files are read once for both.
    if (settings.Fonts == nullptr) settings.Fonts = ProcessFontConfiguration();
    platform_ = std::make_unique<PlatformContext>(std::move(settings));
    SetSystemColorsFromPalette(QApplication::palette());
    paletteWatcher_ = std::make_unique<PaletteWatcher>();
    app_->installEventFilter(paletteWatcher_.get());
    Application = new TApplication(nullptr);
}

ProcessStartup::~ProcessStartup() {
    delete Application;
    Application = nullptr;
    app_->removeEventFilter(paletteWatcher_.get());
    paletteWatcher_.reset();
    fixedSizes_.reset();
    endOnSignals_.reset();
    platform_.reset();
    if (ToolkitHangsWhenDestroyed()) {
        // Left standing; EndProcess ends the process without it.
        (void)app_.release();
        LeaveToolkitStanding();
        return;
    }
    app_.reset();
}

} // namespace tw
