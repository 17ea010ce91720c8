#pragma once

#include <string>

namespace tw::test {

// Gives the test process mount points of its own, so that a test may mount a file system that no
// other process sees and that goes with the process. Call first in main, before any thread
// starts. False where the process may not (it is not root): full disks cannot be made then.
bool OwnMountPoints();

// The faults of the file system that writing a picture meets.
enum class WriteFault {
    FullDisk,       // the old file on a file system with no room left
    FileSizeLimit,  // the old file; the writer is to run under a file size limit of its own
    UnreadPipe,     // a named pipe that no program reads from
    DanglingLink,   // a symbolic link to a file that does not exist yet
    ReadOnlyFile,   // the old file may not be written, in a folder anyone may write in
    ReadOnlyFolder, // the old file in a folder that may not be written
    MissingFolder,  // a name in a folder that does not exist, beside the old file
};

// A folder with one fault made in it, for one test; the old file holds OldPicture. Undone with
// the object: the full disk unmounted, the folder writable again.
class FaultyFolder {
public:
    static constexpr const char *OldPicture = "the old picture";

    FaultyFolder(const std::string &folder, WriteFault fault);
    ~FaultyFolder();
    FaultyFolder(const FaultyFolder &) = delete;
    FaultyFolder &operator=(const FaultyFolder &) = delete;

    // The name to write to, relative to the folder; empty when the fault could not be made, and
    // then Why() says why.
    const std::string &Name() const { return name_; }
    const std::string &Why() const { return why_; }
    // Whether the machine cannot make the fault at all (a full disk for an ordinary user).
    bool Unavailable() const { return unavailable_; }

private:
    bool WriteOld(const std::string &path);

    std::string folder_;
    std::string name_;
    std::string why_;
    std::string mounted_;
    bool unavailable_ = false;
};

} // namespace tw::test
