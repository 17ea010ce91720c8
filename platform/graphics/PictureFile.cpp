#include "PictureFile.h"

#include "../runtime/Exception.h"
#include "../win32/CodePage.h"
#include "TBitmap.h"

#include <png.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// libpng reports errors through a long jump; everything it touches lives in this struct, made
// before the jump point, so that no destructor is skipped.
struct Encoder {
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> row;
    std::vector<png_text> chunks;
    bool outOfMemory = false;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto *encoder = static_cast<Encoder *>(png_get_io_ptr(png));
    try {
        encoder->bytes.insert(encoder->bytes.end(), data, data + length);
    } catch (const std::bad_alloc &) {
        encoder->outOfMemory = true;
        png_error(png, "out of memory");
    }
}

void Flush(png_structp) {}

// Runs the encoding; false when libpng gave up. Kept free of objects with destructors.
bool Encode(Encoder &encoder, const TBitmap &picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int width = picture.GetWidth(), height = picture.GetHeight();
    png_set_write_fn(png, &encoder, AppendBytes, Flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!encoder.chunks.empty()) png_set_text(png, info, encoder.chunks.data(), int(encoder.chunks.size()));
    // A surface is flat colour with a thin line of text: rows predict nothing, so unfiltered rows
    // compress as well or better, and trying every filter on every row only costs time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *source = picture.ScanLine(y);
        unsigned char *out = encoder.row.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = source[x];
            *out++ = static_cast<unsigned char>(p >> 16);
            *out++ = static_cast<unsigned char>(p >> 8);
            *out++ = static_cast<unsigned char>(p);
        }
        png_write_row(png, encoder.row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<unsigned char> EncodePng(const TBitmap &picture, const std::vector<PngText> &texts) {
    Encoder encoder;
    try {
        encoder.row.resize(std::size_t(picture.GetWidth()) * 3);
        // A flat picture compresses well; start with room for a typical surface.
        encoder.bytes.reserve(16 * 1024);
        for (const PngText &text : texts) {
            png_text chunk{};
            chunk.key = const_cast<char *>(text.Key.c_str());
            chunk.text = const_cast<char *>(text.Value.c_str());
            if (IsAscii(text.Value)) {
                chunk.compression = PNG_TEXT_COMPRESSION_NONE;
                chunk.text_length = text.Value.size();
            } else {
                chunk.compression = PNG_ITXT_COMPRESSION_NONE;
                chunk.itxt_length = text.Value.size();
                chunk.lang = const_cast<char *>("");
                chunk.lang_key = const_cast<char *>("");
            }
            encoder.chunks.push_back(chunk);
        }
    } catch (const std::bad_alloc &) {
        throw EOutOfResources("Out of system resources");
    }
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0 || !Encode(encoder, picture)) {
        if (encoder.outOfMemory) throw EOutOfResources("Out of system resources");
        throw Exception("A picture of " + std::to_string(picture.GetWidth()) + " x " +
                        std::to_string(picture.GetHeight()) + " pixels cannot be made into a PNG file");
    }
    return std::move(encoder.bytes);
}


namespace {

std::string Reason(int error) { return std::strerror(error); }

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

std::string WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes) {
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
            return error == 0 ? std::string() : Reason(error);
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
