/*
 * Looks up the calling thread's controls context, with separate messages for a missing context and
 * a wrong thread.
 */
#include "ControlsContext.h"

namespace tw {

ControlsContext &Controls() {
    return ControlsContext::Required("the controls are used before they are set up or after they are taken down",
                                     "the controls are used from a thread other than the one that set them up");
}

} // namespace tw
