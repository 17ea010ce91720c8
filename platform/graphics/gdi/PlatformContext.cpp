// The platform context on Windows: the settings and the application's hooks. The font handles,
// the system colours, the code pages and the fonts are the system's own.
#include "../../win32/PlatformContext.h"

#include <cassert>

namespace tw {

namespace {
constexpr int PixelsPerInchWithoutScreen = 96;
}

PlatformContext::PlatformContext(PlatformSettings settings)
    : settings_(std::move(settings)), thread_(std::this_thread::get_id()) {
    if (settings_.PixelsPerInch <= 0) settings_.PixelsPerInch = PixelsPerInchWithoutScreen;
    enclosing_ = ExchangeCurrentPlatform(this);
}

PlatformContext::~PlatformContext() {
    [[maybe_unused]] PlatformContext *ending = ExchangeCurrentPlatform(enclosing_);
    assert(ending == this && "platform contexts end in the reverse order of their making");
}

} // namespace tw
