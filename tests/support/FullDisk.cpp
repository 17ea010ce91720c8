/*
 * Mounts a tiny tmpfs over a folder and fills it with one file. OwnMountPoints has to succeed
 * first, as the constructor reads the flag it sets and otherwise mounts nothing.
 */
#include "FullDisk.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>

namespace tw::test {

namespace {
bool ownMountPoints = false;
}

bool OwnMountPoints() {
    // Mounts made from now on stay in this process (and its children), and are undone with it.
    ownMountPoints = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ownMountPoints;
}

FullDisk::FullDisk(const std::string &folder, const std::string &name, const std::string &content) : folder_(folder) {
    if (!ownMountPoints) {
        why_ = "the test process has no mount points of its own (it runs as an ordinary user)";
        return;
    }
    if (::mount("tiltwriter-full-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k,mode=0700") != 0) {
        why_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
        return;
    }
    // Set before the file is written, so the destructor unmounts also when the writing fails.
    mounted_ = true;
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file << content;
    // Closing flushes the buffer; a write that finds no room may show in the stream's state only
    // now.
    file.close();
    if (!file) why_ = "cannot write " + name + " on the small file system";
}

FullDisk::~FullDisk() {
    // Detaching works even while a file there is still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

} // namespace tw::test
