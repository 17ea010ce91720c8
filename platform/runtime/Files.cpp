#include "Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

Status Reason(int error) { return Status::Failed(Fault::FileNotWritten, std::strerror(error)); }

bool WriteAll(int fd, const unsigned char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace

Status WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes) {
    if (path.empty()) return Reason(ENOENT);
    // A link is followed: the file it points at is the one replaced, and the link stays.
    std::string target = path;
    struct stat existing {};
    bool exists = false;
    if (::lstat(path.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return Reason(EISDIR);
        // A device or a pipe (/dev/null, /dev/stdout) takes the bytes as they come: putting a file
        // in its place would replace the device itself.
        if (!S_ISREG(existing.st_mode)) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) return Reason(errno);
            int error = WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
            if (::close(fd) != 0 && error == 0) error = errno;
            return error == 0 ? Status() : Reason(error);
        }
        // A file that may not be written keeps that protection, though the folder would allow a
        // new file in its place.
        if (::access(path.c_str(), W_OK) != 0) return Reason(errno);
        exists = true;
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);

    // The new file is hidden beside the old one, so that the rename stays on one file system.
    std::string temporary;
    int fd = -1;
    // Each call starts elsewhere, so that threads writing into one folder at once do not try the
    // same names one after another.
    static std::atomic<unsigned> calls{0};
    unsigned seed = unsigned(::getpid()) * 2654435761u ^ unsigned(std::time(nullptr)) ^ (calls++ * 0x9E3779B9u);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        // Not named after the file, whose name may already be as long as a name can be.
        char hidden[32];
        std::snprintf(hidden, sizeof hidden, "/.tiltwriter-%08x.tmp", seed);
        temporary = folder + hidden;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);

    int error = 0;
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) error = errno;
    if (error == 0 && exists) ::fchmod(fd, existing.st_mode & 07777);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Reason(error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace tw
