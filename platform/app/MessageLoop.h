#pragma once

namespace tw {

// Handles messages until PostQuitMessage is called (or has been called since the last loop ended)
// and returns its exit code.
int RunMessageLoop();

} // namespace tw
