#pragma once

#include <string>

namespace tw {

// The name of the running process as a line it writes to standard error begins with: the file
// name of the program as it was started, without its folder (on Linux argv[0]'s, and the
// executable's own where argv[0] is empty; on Windows the executable's, without ".exe"), in UTF-8.
// Empty only where the system tells neither.
std::string ProcessName();

} // namespace tw
