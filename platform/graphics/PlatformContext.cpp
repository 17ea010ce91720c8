// The platform context's making and taking down: it needs every part complete, so it lives with
// the highest part that has no toolkit.
#include "../win32/PlatformContext.h"

#include "../win32/CodePointDecoder.h"
#include "../win32/FontHandleTable.h"
#include "../win32/SystemColorTable.h"
#include "FaceCache.h"
#include "FontCache.h"
#include "FontMatcher.h"
#include "GlyphCache.h"
#include "LinearBlend.h"

#include <cassert>

namespace tw {

namespace {
constexpr int PixelsPerInchWithoutScreen = 96;
}

PlatformContext::PlatformContext(PlatformSettings settings)
    : settings_(std::move(settings)), thread_(std::this_thread::get_id()) {
    if (settings_.PixelsPerInch <= 0) settings_.PixelsPerInch = PixelsPerInchWithoutScreen;
    if (settings_.Fonts == nullptr) settings_.Fonts = OwnFontConfiguration();
    handles_ = std::make_unique<FontHandleTable>();
    colors_ = std::make_unique<SystemColorTable>();
    converters_ = std::make_unique<IconvCache>();
    faces_ = std::make_unique<FaceCache>();
    matcher_ = std::make_unique<FontMatcher>(settings_.Fonts, *faces_);
    fonts_ = std::make_unique<FontCache>(*matcher_);
    glyphs_ = std::make_unique<GlyphCache>();
    ramps_ = std::make_unique<BlendRamps>();
    enclosing_ = ExchangeCurrentPlatform(this);
}

PlatformContext::~PlatformContext() {
    [[maybe_unused]] PlatformContext *ending = ExchangeCurrentPlatform(enclosing_);
    assert(ending == this && "platform contexts end in the reverse order of their making");
    ramps_.reset();
    glyphs_.reset();
    fonts_.reset();
    matcher_.reset();
    faces_.reset();
    converters_.reset();
    colors_.reset();
    handles_.reset();
}

} // namespace tw
