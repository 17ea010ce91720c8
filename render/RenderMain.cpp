// tiltwriter-render: presses of Rotate drawn without a window or display, on the same drawing
// core as the window, and written as the same PNG files the window saves; one from the command
// line, or many from a batch, drawn by workers that each have a drawing platform of their own.
#include "Batch.h"
#include "PictureRender.h"
#include "runtime/Files.h"
#include "RenderOptions.h"
#include "Utf8.h"

#include "graphics/PictureFile.h"
#include "runtime/Exception.h"
#include "graphics/PlatformContext.h"
#include "win32/CodePage.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <langinfo.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <set>
#include <algorithm>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Written = 0;
constexpr int NotWritten = 1;
constexpr int BadUsage = 2;

std::string WriteToStandardOutput(const std::vector<unsigned char> &bytes) {
    const unsigned char *data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::strerror(errno);
        }
        data += written;
        left -= std::size_t(written);
    }
    return {};
}

int Fail(int status, const std::string &message) {
    std::fprintf(stderr, "tiltwriter-render: %s\n", message.c_str());
    return status;
}

// The status after writing what to standard output: a failure to write is said, as for a picture.
int WroteToStandardOutput(const char *what) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return Written;
    return Fail(NotWritten, std::string("cannot write ") + what + " to standard output: " + std::strerror(errno));
}

// Text of the drawing core (the ANSI code page: the face name 標楷體 in a font error) as the
// user's terminal shows it: in the character set of the locale, each character it cannot hold
// as '?'.
std::string ForTerminal(const AnsiString &text) {
    const std::string utf8 = WideToAnsi(AnsiToWide(text), CP_UTF8);
    const char *codeset = ::nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0) return utf8;
    const iconv_t converter = ::iconv_open(codeset, "UTF-8");
    if (converter == iconv_t(-1)) return utf8;
    std::string shown;
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char buffer[256];
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        shown.append(buffer, std::size_t(out - buffer));
        if (done == std::size_t(-1) && errno != E2BIG) {
            // A character the terminal cannot show (or, never from the core, a broken one).
            shown += '?';
            do {
                ++in;
                --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    ::iconv_close(converter);
    return shown;
}

// The whole of a file, or of standard input for "-"; on failure, the system's reason.
bool ReadWhole(const std::string &path, std::string &contents, std::string &reason) {
    std::FILE *file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    if (failed) reason = std::strerror(errno);
    if (file != stdin) std::fclose(file);
    return !failed;
}

// Draws pictures on the platform current on its thread.
class Drawer : public tw::PictureMaker {
public:
    std::string Draw(const tw::PictureRequest &request, std::vector<unsigned char> &png, std::string &warning) override {
        tw::DrawnPicture drawn;
        try {
            drawn = drawer_.Draw(request);
        } catch (const Exception &exception) {
            return "cannot draw the picture: " + ForTerminal(exception.Message);
        } catch (const std::exception &exception) {
            return std::string("cannot draw the picture: ") + exception.what();
        }
        if (drawn.FaceIsSubstitute)
            warning = "no TrueType face of the font family " + tw::Quoted(*request.Font) + ": drawn in " + tw::Quoted(drawn.Face) + " instead";
        png = std::move(drawn.Png);
        return {};
    }

private:
    tw::PictureDrawer drawer_;
};

// A batch's worker: its own platform (code page converters, FreeType and its faces, the font
// matcher, the caches), sharing only the font configuration, which fontconfig lets threads share.
class Worker : public tw::PictureMaker {
public:
    explicit Worker(tw::FontConfiguration fonts) : platform_(Settings(std::move(fonts))) {}
    std::string Draw(const tw::PictureRequest &request, std::vector<unsigned char> &png, std::string &warning) override {
        return drawer_.Draw(request, png, warning);
    }

private:
    static tw::PlatformSettings Settings(tw::FontConfiguration fonts) {
        tw::PlatformSettings settings;
        settings.Fonts = std::move(fonts);
        return settings;
    }
    tw::PlatformContext platform_;
    Drawer drawer_;
};

// The files of a batch, each replaced whole or not at all; the folders they went into are
// flushed once each at the end, instead of once for every file.
class BatchFiles {
public:
    std::string Write(const std::string &output, const std::vector<unsigned char> &png) {
        std::string folder;
        const tw::Status written = tw::WriteFileAtomically(output, png, &folder);
        if (!written) return "cannot write the picture to " + output + ": " + written.Message();
        if (folder.empty()) return {};
        std::lock_guard lock(mutex_);
        folders_.insert(folder);
        return {};
    }
    // Returns the messages of the folders that could not be flushed.
    std::vector<std::string> Sync() {
        std::vector<std::string> errors;
        for (const std::string &folder : folders_)
            if (const tw::Status synced = tw::SyncFolder(folder); !synced)
                errors.push_back("cannot flush the folder " + folder + " to the disk: " + synced.Message());
        return errors;
    }

private:
    std::mutex mutex_;
    std::set<std::string> folders_;
};

int Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? int(count) : 1;
}

} // namespace

int main(int argc, char **argv) {
    // Messages are written in the terminal's character set, which the locale names.
    std::setlocale(LC_CTYPE, "");
    // A closed pipe or a file size limit is a failure to write, reported as such, not a signal
    // that ends the process between the temporary file and its removal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef __GLIBC__
    // Each picture's encoder takes and gives back the same few hundred kilobytes: kept, not
    // returned to the system and asked for again each time, which costs a batch a tenth of its time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    // The platform as the program sets it up, without a screen: the system's fonts, code page 950
    // (the options' text is converted to it), 96 pixels per inch.
    tw::PlatformContext platform;

    std::string error;
    std::optional<tw::RenderOptions> options =
        tw::ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return Fail(BadUsage, error);
    if (options->Do == tw::RenderOptions::Action::Help) {
        std::fputs(tw::RenderUsage().c_str(), stdout);
        return WroteToStandardOutput("the help");
    }
    if (options->Do == tw::RenderOptions::Action::Version) {
        std::fputs("tiltwriter-render " TILTWRITER_VERSION "\n", stdout);
        return WroteToStandardOutput("the version");
    }
    if (options->TextFile) {
        const std::string &file = *options->TextFile;
        const std::string name = file == "-" ? "standard input" : tw::Quoted(file);
        std::string contents, reason;
        if (!ReadWhole(file, contents, reason)) return Fail(BadUsage, "cannot read the text from " + name + ": " + reason);
        std::optional<AnsiString> text = tw::PictureTextFromFile(std::move(contents), reason);
        if (!text) return Fail(BadUsage, "the text of " + name + " " + reason);
        options->Picture.Text = std::move(*text);
    }

    if (options->Do == tw::RenderOptions::Action::Batch) {
        const std::string &file = *options->BatchFile;
        std::ifstream opened;
        if (file != "-") {
            opened.open(file, std::ios::binary);
            if (!opened) return Fail(BadUsage, "cannot read the batch " + tw::Quoted(file) + ": " + std::strerror(errno));
        }
        tw::BatchMessages messages(stderr, ::isatty(STDERR_FILENO) == 1);
        const tw::FontConfiguration fonts = platform.Settings().Fonts;
        BatchFiles files;
        int status = tw::RunBatch(
            file == "-" ? std::cin : opened, *options, options->Jobs > 0 ? options->Jobs : Cores(),
            [fonts] { return std::make_unique<Worker>(fonts); },
            [&files](const std::string &output, const std::vector<unsigned char> &png) { return files.Write(output, png); },
            messages);
        for (const std::string &failure : files.Sync()) status = std::max(status, Fail(NotWritten, failure));
        return status;
    }

    Drawer maker;
    std::vector<unsigned char> png;
    std::string warning;
    error = maker.Draw(options->Picture, png, warning);
    if (!warning.empty()) Fail(Written, warning);
    if (!error.empty()) return Fail(NotWritten, error);
    const std::string &output = *options->Picture.Output;
    if (output == "-") {
        error = WriteToStandardOutput(png);
        if (!error.empty()) return Fail(NotWritten, "cannot write the picture to standard output: " + error);
    } else {
        const tw::Status written = tw::WriteFileAtomically(output, png);
        if (!written) return Fail(NotWritten, "cannot write the picture to " + output + ": " + written.Message());
    }
    return Written;
}
