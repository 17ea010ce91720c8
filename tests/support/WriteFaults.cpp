/*
 * Builds one file system fault in a given folder and undoes it when the object goes. The
 * constructor sets name_ only once the steps of the fault have succeeded, so an empty name means
 * there is nothing to write to. FullDisk also depends on an earlier successful OwnMountPoints(),
 * whose result is kept for the whole process.
 */
#include "WriteFaults.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::test {

namespace {
bool ownMountPoints = false;
}

// A new mount namespace starts as a copy whose mounts may still pass changes to the parent's, so
// the whole tree is also made private.
bool OwnMountPoints() {
    // Mounts made from now on stay in this process (and its children), and are undone with it.
    ownMountPoints = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ownMountPoints;
}

bool FaultyFolder::WriteOld(const std::string &path) {
    std::ofstream file(path, std::ios::binary);
    file << OldPicture;
    // Closed before the check, because buffered bytes may meet a write error only when they are
    // flushed.
    file.close();
    if (!file) why_ = "cannot write " + path;
    return bool(file);
}

FaultyFolder::FaultyFolder(const std::string &folder, WriteFault fault) : folder_(folder) {
    const std::string old = folder + "/old.png";
    switch (fault) {
    case WriteFault::FullDisk: {
        if (!ownMountPoints) {
            unavailable_ = true;
            why_ = "the test process has no mount points of its own (it runs as an ordinary user)";
            return;
        }
        const std::string disk = folder + "/disk";
        // One page: the old file fills it.
        if (::mkdir(disk.c_str(), 0700) != 0 ||
            ::mount("tiltwriter-full-disk", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=0700") != 0) {
            why_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
            return;
        }
        // Recorded before the old file is written, so that the destructor unmounts the disk even
        // if that write fails.
        mounted_ = disk;
        if (WriteOld(disk + "/old.png")) name_ = "disk/old.png";
        return;
    }
    case WriteFault::FileSizeLimit:
        if (WriteOld(old)) name_ = "old.png";
        return;
    case WriteFault::UnreadPipe:
        if (::mkfifo((folder + "/pipe.png").c_str(), 0600) == 0) name_ = "pipe.png";
        else why_ = std::string("mkfifo: ") + std::strerror(errno);
        return;
    case WriteFault::DanglingLink:
        // A relative target is resolved from the link's own folder, so following the link leads to
        // new.png beside it.
        if (::symlink("new.png", (folder + "/link.png").c_str()) == 0) name_ = "link.png";
        else why_ = std::string("symlink: ") + std::strerror(errno);
        return;
    case WriteFault::ReadOnlyFile:
        if (WriteOld(old) && ::chmod(old.c_str(), 0444) == 0 && ::chmod(folder.c_str(), 0777) == 0) name_ = "old.png";
        return;
    case WriteFault::ReadOnlyFolder:
        // The old file comes first: an ordinary user could not create it once the folder is
        // read-only.
        if (WriteOld(old) && ::chmod(folder.c_str(), 0555) == 0) name_ = "old.png";
        return;
    case WriteFault::MissingFolder:
        if (WriteOld(old)) name_ = "no/such/folder.png";
        return;
    }
}

FaultyFolder::~FaultyFolder() {
    // A detaching unmount succeeds even while a file on the disk is still open.
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
    ::chmod(folder_.c_str(), 0700);
}

} // namespace tw::test
