#pragma once

#include "../win32/ThreadContext.h"
#include "../win32/Win32Context.h"
#include "TextRenderer.h"
#include "../win32/WinTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct _FcConfig;

namespace tw {

class BlendRamps;
class FaceCache;
class FontCache;
class FontMatcher;
class GlyphCache;

// A fontconfig configuration, shared: every copy holds a reference, the last one releases it.
using FontConfiguration = std::shared_ptr<_FcConfig>;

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

// The drawing core's state, in one owner: the settings it was made with, the Win32 subset's
// context (the font handle table, the system colours, the code page converters), FreeType and its
// faces, the font matcher, the realised fonts, the glyph images and the blend ramps. The process
// start-up makes one before WinMain and destroys it after; the parts are taken down in the reverse
// order of their making, so nothing outlives what it points into.
//
// It is current on its thread while it lives (ThreadContext). Each thread has its own current
// context: threads that each make one draw side by side, sharing nothing but the font
// configuration they may be given. Everything runs on the thread that made the context: in a
// debug build, reaching it from another thread stops the program. A bitmap belongs to the context
// that was current when it was made (TBitmap).
class PlatformContext : public ThreadContext<PlatformContext> {
public:
    explicit PlatformContext(PlatformSettings settings = {});
    ~PlatformContext();

    const PlatformSettings &Settings() const { return settings_; }
    UINT AnsiCodePage() const { return settings_.AnsiCodePage; }
    int PixelsPerInch() const { return settings_.PixelsPerInch; }
    std::size_t BitmapPixelLimit() const { return settings_.BitmapPixelLimit; }
    const std::string &ProgramName() const { return settings_.ProgramName; }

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

private:
    PlatformSettings settings_;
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

} // namespace tw
