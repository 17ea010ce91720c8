#pragma once

#include "Result.h"

#include <string>
#include <vector>

namespace tw {

// Writes the bytes to the file at path so that the file is either left as it was or holds all of
// them: they go to a new file beside it, which is flushed to the disk and then renamed over it. A
// file replaced keeps its permissions; a new one gets those the umask allows. A symbolic link is
// followed, also to a file that does not exist yet, and stays a link. A character device or a
// named pipe is written to as it is, and never waited for: a pipe that no program reads from is
// refused at once; any other kind of file is refused. A write beyond the process's file size
// limit fails ("File too large") without a signal. On failure, FileNotWritten with the reason
// ("Permission denied") as its message, and no trace is left. With syncLater, the folder is not
// flushed (which makes the rename itself last): its name is put there, for the caller to flush
// once for many files with SyncFolder.
Status WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes,
                           std::string *syncLater = nullptr);
// Flushes a folder to the disk, so that the renames made in it last.
Status SyncFolder(const std::string &folder);

} // namespace tw
