#include "PlatformContext.h"

#include <cstdio>
#include <cstdlib>

namespace tw {

namespace {
// The one pointer behind the accessor: which context is current on this thread. Set and cleared
// only by the contexts themselves. A thread that makes a context of its own (a worker drawing
// pictures beside others) draws with it alone.
thread_local PlatformContext *current = nullptr;
} // namespace

PlatformContext *ExchangeCurrentPlatform(PlatformContext *context) {
    PlatformContext *previous = current;
    current = context;
    return previous;
}

PlatformContext &Platform() {
    if (current == nullptr) {
        std::fputs("Tiltwriter: the platform is used before it is set up or after it is taken down\n", stderr);
        std::abort();
    }
#ifndef NDEBUG
    if (!current->OnOwnThread()) {
        std::fputs("Tiltwriter: the platform is used from a thread other than the one that set it up\n", stderr);
        std::abort();
    }
#endif
    return *current;
}

} // namespace tw
