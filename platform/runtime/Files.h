#pragma once

#include "Result.h"

#include <string>
#include <vector>

namespace tw {

// Writes the bytes to the file at path so that the file is either left as it was or holds all of
// them: they go to a new file beside it, which is flushed to the disk and then renamed over it. A
// file replaced keeps its permissions; a new one gets those the umask allows; a device or a pipe
// is written to as it is. On failure, FileNotWritten with the system's reason ("Permission
// denied") as its message, and no trace is left.
Status WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes);

} // namespace tw
