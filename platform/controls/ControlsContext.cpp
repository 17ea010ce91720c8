#include "ControlsContext.h"

#include <cstdio>
#include <cstdlib>

namespace tw {

ControlsContext &Controls() {
    ControlsContext *current = ControlsContext::Current();
    if (current == nullptr) {
        std::fputs("the controls are used before they are set up or after they are taken down\n", stderr);
        std::abort();
    }
#ifndef NDEBUG
    if (!current->OnOwnThread()) {
        std::fputs("the controls are used from a thread other than the one that set them up\n", stderr);
        std::abort();
    }
#endif
    return *current;
}

} // namespace tw
