#include "app/ProcessStartup.h"

#include "app/Application.h"
#include "DesktopSession.h"
#include "SystemColors.h"
#include "ToolkitApplication.h"
#include "ToolkitTranslation.h"
#include "controls/HandlerGuard.h"
#include "graphics/FontMatcher.h"
#include "runtime/Translation.h"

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
                if (Application != nullptr) Application->SysColorsChanged();
            });
        }
        return false;
    }
};

} // namespace

// In the Qt backend: device pixels (the toolkit's own scaling off), the toolkit's application on
// its display (see DisplayOpening; a display or a toolkit the window could show nothing on ends
// the process there, see RefuseDisplayWithoutWindow), the guard of fixed window sizes on Wayland,
// the ending of the program on SIGTERM, SIGHUP and SIGINT (EndOnSignals), and the watcher of the
// desktop's palette.
struct ProcessStartup::Toolkit {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QObject> paletteWatcher;
    std::unique_ptr<QObject> fixedSizes;
    std::unique_ptr<QObject> endOnSignals;
};

ProcessStartup::ProcessStartup(int &argc, char **argv, PlatformSettings settings, ControlsSettings controls)
    : toolkit_(std::make_unique<Toolkit>()) {
    // Pixels are device pixels: the layout's own scaling rule is the only scaling.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    {
        DisplayOpening opening(argc, argv, settings.DesktopEntry);
        toolkit_->app = std::make_unique<ToolkitApplication>(argc, argv);
        opening.Opened();
    }
    RefuseDisplayWithoutWindow();
    // Qt's own texts (the standard dialogs, the text fields' menus) in the program's language.
    UseToolkitTranslation(MessageLanguage());
    toolkit_->fixedSizes = KeepFixedSizes();
    toolkit_->endOnSignals = EndOnSignals();
    QApplication::setQuitOnLastWindowClosed(false);
    if (settings.PixelsPerInch <= 0)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            settings.PixelsPerInch = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    // The toolkit's own fontconfig configuration: the font files are read once for both.
    if (settings.Fonts == nullptr) settings.Fonts = ProcessFontConfiguration();
    platform_ = std::make_unique<PlatformContext>(std::move(settings));
    controls_ = std::make_unique<ControlsContext>(std::move(controls));
    SetSystemColorsFromPalette(QApplication::palette());
    toolkit_->paletteWatcher = std::make_unique<PaletteWatcher>();
    toolkit_->app->installEventFilter(toolkit_->paletteWatcher.get());
    Application = new TApplication(nullptr);
}

ProcessStartup::~ProcessStartup() {
    delete Application;
    Application = nullptr;
    toolkit_->app->removeEventFilter(toolkit_->paletteWatcher.get());
    toolkit_->paletteWatcher.reset();
    toolkit_->fixedSizes.reset();
    toolkit_->endOnSignals.reset();
    controls_.reset();
    platform_.reset();
    if (ToolkitHangsWhenDestroyed()) {
        // Left standing; EndProcess ends the process without it.
        (void)toolkit_->app.release();
        LeaveToolkitStanding();
        return;
    }
    toolkit_->app.reset();
}

} // namespace tw
