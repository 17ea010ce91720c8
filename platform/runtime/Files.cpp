#include "Files.h"

#include "Translation.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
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

// While it lives, a write beyond the process's file size limit fails with EFBIG ("File too
// large") instead of ending the process by SIGXFSZ, whatever the process does with that signal:
// the signal is held back on this thread and taken away again before it is let through.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGXFSZ);
        blocked_ = ::pthread_sigmask(SIG_BLOCK, &held, &previous_) == 0 && !sigismember(&previous_, SIGXFSZ);
    }
    ~FileSizeSignalHeld() {
        if (!blocked_) return;
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGXFSZ);
        const timespec now{0, 0};
        while (::sigtimedwait(&held, nullptr, &now) == SIGXFSZ) {
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld &) = delete;
    FileSizeSignalHeld &operator=(const FileSizeSignalHeld &) = delete;

private:
    sigset_t previous_{};
    bool blocked_ = false;
};

// The name that writing to path reaches: a symbolic link is followed to the file it names, also
// when that file does not exist yet, so that the link stays and the file appears where it points.
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
        std::string target(std::size_t(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || std::size_t(length) >= target.size()) return path;
        target.resize(std::size_t(length));
        if (target.empty() || target.front() != '/') {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = target;
    }
    return path; // a loop of links: opening it gives the system's reason
}

// Writes to a file that is not a plain one (/dev/null, a terminal, a named pipe) as it is: putting
// a file in its place would replace the device itself. The opening never waits: a named pipe that
// nothing reads from is an error at once, not a window that stops answering.
Status WriteToDevice(const std::string &path, const struct stat &device, const std::vector<unsigned char> &bytes) {
    if (!S_ISCHR(device.st_mode) && !S_ISFIFO(device.st_mode))
        return Status::Failed(Fault::FileNotWritten, Tr("it is not a file that a picture can be written to"));
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return S_ISFIFO(device.st_mode) && errno == ENXIO ? Status::Failed(Fault::FileNotWritten, Tr("no program is reading from the pipe"))
                                                          : Reason(errno);
    // Opened: what reads from it takes the bytes at its own pace.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int error = WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error == 0 ? Status() : Reason(error);
}

} // namespace

Status WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes, std::string *syncLater) {
    if (path.empty()) return Reason(ENOENT);
    const FileSizeSignalHeld sizeSignal;
    // A link is followed: the file it names is the one written, and the link stays.
    const std::string target = FollowLinks(path);
    struct stat existing {};
    bool exists = false;
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return Reason(EISDIR);
        if (!S_ISREG(existing.st_mode)) return WriteToDevice(target, existing, bytes);
        // A file that may not be written keeps that protection, though the folder would allow a
        // new file in its place. Checked with the rights that opening it would be checked with.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Reason(errno);
        exists = true;
    } else if (errno == ELOOP) {
        return Reason(ELOOP);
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
    if (syncLater != nullptr) *syncLater = folder;
    else (void)SyncFolder(folder);
    return {};
}

Status SyncFolder(const std::string &folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Reason(errno);
    const int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return error == 0 ? Status() : Reason(error);
}

} // namespace tw
