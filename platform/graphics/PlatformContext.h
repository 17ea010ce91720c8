#pragma once

#include "../win32/Win32Context.h"
#include "TextRenderer.h"
#include "../win32/WinTypes.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

struct _FcConfig;

namespace tw {

class BlendRamps;
class FaceCache;
class FontCache;
class FontMatcher;
class GlyphCache;

// A fontconfig configuration, shared: every copy holds a reference, the last one releases it.
using FontConfiguration = std::shared_ptr<_FcConfig>;

// What a message box would say, and the button that closed it; text and caption are 8-bit in the
// ANSI code page.
using MessageBoxReporter = std::function<int(const std::string &text, const std::string &caption, UINT flags)>;
// Where an error that escaped an event handler goes (the application's error box).
using ErrorReporter = std::function<void(std::exception_ptr error)>;
// How a control asks the user a question (replace a file?): the application's message box with
// the buttons the flags name; the button pressed.
using UserPrompt = std::function<int(const std::string &text, UINT flags)>;

// The quit message (PostQuitMessage): posted once, taken by the message loop that runs, or by the
// next one to start.
struct QuitMessage {
    bool Posted = false;
    int Code = 0;
    std::function<void(int code)> EndRunningLoop; // null while no loop runs
};

// What a platform context is made with. The defaults are the program's own.
struct PlatformSettings {
    // The fonts text is drawn with; null: a configuration of the context's own, loaded from the
    // system's fontconfig files. The process start-up passes the process's configuration, the one
    // the toolkit reads, so that the files are read once.
    FontConfiguration Fonts;
    // The code page that CP_ACP stands for.
    UINT AnsiCodePage = 950;
    // The screen's logical pixels per inch, vertically; 0: 96, as where there is no screen.
    int PixelsPerInch = 0;
    // The largest picture a bitmap takes, in pixels: 2^28 (1 GiB). Larger ones are refused the way
    // the system refuses a bitmap it cannot hold.
    std::size_t BitmapPixelLimit = std::size_t(1) << 28;
    // Where message boxes go; null: the platform's own box on the screen.
    MessageBoxReporter MessageBox;
    // The device pixel ratio an image's window has, asked whenever the image is drawn on; null:
    // the one the toolkit reports (a Wayland output's scale; 1 on X11).
    std::function<double()> DevicePixelRatio;
    // The name the program goes by, as its start-up gives it (UTF-8): the software its picture
    // files name as their maker (a PNG file's "Software" text), the name a picture without text
    // is offered under, and the start of the lines the platform writes to standard error. Empty:
    // the process's name (ProcessName).
    std::string ProgramName;
    // The desktop entry under which the desktop shows the program's windows (its menu entry and
    // icon, "org.example.Program"); empty: none is named. Read by the toolkit's start-up.
    std::string DesktopEntry;
};

// The process's platform state, in one owner: the settings it was made with, the error reporter,
// the quit message, the order in which controls were made, the font handle table, the system
// colours, the code page converters, FreeType and its faces, the font matcher, the realised fonts
// the glyph images and the blend ramps. The process start-up makes one before WinMain and destroys it after; the parts are taken
// down in the reverse order of their making, so nothing outlives what it points into.
//
// A context made while another is current on its thread becomes the current one there until it
// is destroyed (contexts end in the reverse order of their making). Each thread has its own
// current context: threads that each make one draw side by side, sharing nothing but the font
// configuration they may be given. Everything runs on the thread that made the context: in a
// debug build, reaching it from another thread stops the program.
class PlatformContext {
public:
    explicit PlatformContext(PlatformSettings settings = {});
    ~PlatformContext();
    PlatformContext(const PlatformContext &) = delete;
    PlatformContext &operator=(const PlatformContext &) = delete;

    const PlatformSettings &Settings() const { return settings_; }
    UINT AnsiCodePage() const { return settings_.AnsiCodePage; }
    int PixelsPerInch() const { return settings_.PixelsPerInch; }
    std::size_t BitmapPixelLimit() const { return settings_.BitmapPixelLimit; }
    const MessageBoxReporter &MessageBox() const { return settings_.MessageBox; }
    const std::string &ProgramName() const { return settings_.ProgramName; }

    // The application installs its error box here for the handler guard.
    const ErrorReporter &Errors() const { return errors_; }
    void SetErrorReporter(ErrorReporter reporter) { errors_ = std::move(reporter); }
    // And its message box for the controls' questions.
    const UserPrompt &Prompt() const { return prompt_; }
    void SetUserPrompt(UserPrompt prompt) { prompt_ = std::move(prompt); }

    // Whether an error report waits in the event queue or shows (the handler guard's
    // ReportWhenUnwound), so that a failure repeating at every event gives one box.
    bool &ErrorReportWaiting() { return errorReportWaiting_; }

    QuitMessage &Quit() { return quit_; }
    // Numbers in the order controls that take the focus were made, for their tab order.
    int NextControlSequence() { return ++controlSequence_; }

    // The Win32 subset's state, its own floor's (Win32Context).
    Win32Context &Win32() { return *win32_; }
#ifndef _WIN32
    // The Win32 subset and the drawing core that are ours; on Windows they are the system's
    // (GDI, its font mapper and its code pages).
    FontHandleTable &FontHandles() { return win32_->FontHandles(); }
    SystemColorTable &SystemColors() { return win32_->SystemColors(); }
    IconvCache &Converters() { return win32_->Converters(); }
    FaceCache &Faces() { return *faces_; }
    FontMatcher &Matcher() { return *matcher_; }
    FontCache &Fonts() { return *fonts_; }
    GlyphCache &Glyphs() { return *glyphs_; }
    BlendRamps &Ramps() { return *ramps_; }
    // What drawing text touches, for the canvas to pass to the text renderer.
    TextCaches Text() { return {*faces_, *matcher_, *fonts_, *glyphs_, *ramps_}; }
#else
    TextCaches Text() { return {}; }
#endif

    // The thread everything runs on.
    bool OnOwnThread() const { return std::this_thread::get_id() == thread_; }

private:
    PlatformSettings settings_;
    ErrorReporter errors_;
    UserPrompt prompt_;
    bool errorReportWaiting_ = false;
    std::thread::id thread_;
    PlatformContext *enclosing_;
    QuitMessage quit_;
    int controlSequence_ = 0;
    // Made in this order, destroyed in the reverse one: the glyph images and realised fonts go
    // before the faces they point into, the matcher's fontconfig objects before the configuration,
    // the faces before FreeType.
    std::unique_ptr<Win32Context> win32_;
#ifndef _WIN32
    std::unique_ptr<FaceCache> faces_;
    std::unique_ptr<FontMatcher> matcher_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::unique_ptr<BlendRamps> ramps_;
#endif
};

// The current context of this thread. There must be one; in a debug build a call from a thread other than the
// context's stops the program with a message.
PlatformContext &Platform();

// Makes `context` the current one and returns the one that was; only contexts call it, as they
// are made and destroyed.
PlatformContext *ExchangeCurrentPlatform(PlatformContext *context);

} // namespace tw
