// The platform context's making and taking down, and which context is current.
#include "PlatformContext.h"

#include "runtime/ProcessName.h"

#ifndef _WIN32
#include "FaceCache.h"
#include "FontCache.h"
#include "FontMatcher.h"
#include "GlyphCache.h"
#include "LinearBlend.h"
#endif

namespace tw {

namespace {
constexpr int PixelsPerInchWithoutScreen = 96;
} // namespace

// A thread that makes a context of its own (a worker drawing pictures beside others) draws with it
// alone.
PlatformContext &Platform() {
    return PlatformContext::Required("the platform is used before it is set up or after it is taken down",
                                     "the platform is used from a thread other than the one that set it up");
}

PlatformContext::PlatformContext(PlatformSettings settings) : settings_(std::move(settings)) {
    if (settings_.PixelsPerInch <= 0) settings_.PixelsPerInch = PixelsPerInchWithoutScreen;
    if (settings_.ProgramName.empty()) settings_.ProgramName = ProcessName();
    win32_ = std::make_unique<Win32Context>(settings_.AnsiCodePage);
#ifndef _WIN32
    // On Windows the fonts, their matching and the text are GDI's.
    if (settings_.Fonts == nullptr) settings_.Fonts = OwnFontConfiguration();
    faces_ = std::make_unique<FaceCache>();
    matcher_ = std::make_unique<FontMatcher>(settings_.Fonts, *faces_);
    fonts_ = std::make_unique<FontCache>(*matcher_);
    glyphs_ = std::make_unique<GlyphCache>();
    ramps_ = std::make_unique<BlendRamps>();
#endif
}

PlatformContext::~PlatformContext() {
#ifndef _WIN32
    ramps_.reset();
    glyphs_.reset();
    fonts_.reset();
    matcher_.reset();
    faces_.reset();
#endif
    win32_.reset();
}

} // namespace tw
