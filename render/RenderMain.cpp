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
#include "runtime/Translation.h"
#include "graphics/PlatformContext.h"
#include "win32/CodePage.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <iconv.h>
#include <langinfo.h>
#include <sched.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#endif

namespace {

constexpr int Written = 0;
constexpr int NotWritten = 1;
constexpr int BadUsage = 2;

#ifdef _WIN32
std::string WriteToStandardOutput(const std::vector<unsigned char> &bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return std::strerror(errno);
    return {};
}

// The command line as the user typed it, in UTF-8 as on Linux: the arguments main receives are in
// the system's ANSI code page, which cannot hold Chinese text on most Windows.
std::vector<std::string> Arguments(int, char **) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) {
        const std::u16string argument(wide[i], wide[i] + std::wcslen(wide[i]));
        arguments.push_back(WideToAnsi(argument, CP_UTF8));
    }
    LocalFree(wide);
    return arguments;
}

bool StandardErrorIsATerminal() { return _isatty(_fileno(stderr)) != 0; }

int Cores() {
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? int(count) : 1;
}
#else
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

std::vector<std::string> Arguments(int argc, char **argv) { return std::vector<std::string>(argv + 1, argv + argc); }

bool StandardErrorIsATerminal() { return ::isatty(STDERR_FILENO) == 1; }

int Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? int(count) : 1;
}
#endif

int Fail(int status, const std::string &message) {
    std::fprintf(stderr, "tiltwriter-render: %s\n", tw::ForTerminal(message).c_str());
    return status;
}

// The status after writing to standard output: a failure to write is said with the message
// (marked for translation, %1 the system's reason), as for a picture.
int WroteToStandardOutput(const char *message) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return Written;
    return Fail(NotWritten, tw::FormatText(tw::Tr(message), {std::strerror(errno)}));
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
            // The drawing core's text is in code page 950 (the face name 標楷體 in a font error).
            return tw::FormatText(tw::Tr("cannot draw the picture: %1"), {WideToAnsi(AnsiToWide(exception.Message), CP_UTF8)});
        } catch (const std::exception &exception) {
            return tw::FormatText(tw::Tr("cannot draw the picture: %1"), {exception.what()});
        }
        if (drawn.FaceIsSubstitute)
            warning = tw::FormatText(tw::Tr("no TrueType face of the font family %1: drawn in %2 instead"),
                                     {tw::Quoted(*request.Font), tw::Quoted(drawn.Face)});
        png = std::move(drawn.Png);
        return {};
    }

private:
    tw::PictureDrawer drawer_;
};

// The platform as the render command sets it up: its pictures name the program as their maker,
// byte for byte as the window's files do.
tw::PlatformSettings RenderSettings() {
    tw::PlatformSettings settings;
    settings.ProgramName = "Tiltwriter";
    return settings;
}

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
        tw::PlatformSettings settings = RenderSettings();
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
        if (!written) return tw::FormatText(tw::Tr("cannot write the picture to %1: %2"), {output, written.Message()});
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
                errors.push_back(tw::FormatText(tw::Tr("cannot flush the folder %1 to the disk: %2"), {folder, synced.Message()}));
        return errors;
    }

private:
    std::mutex mutex_;
    std::set<std::string> folders_;
};

} // namespace

int main(int argc, char **argv) {
    // Messages are written in the terminal's character set, which the locale names; a locale that
    // is not installed names none, and the terminal is then taken to read UTF-8, as desktops'
    // terminals do.
    if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C.UTF-8");
    // A closed pipe or a file size limit is a failure to write, reported as such, not a signal
    // that ends the process between the temporary file and its removal.
#ifdef _WIN32
    // The same bytes as on Linux: no line ends changed into CR LF, nor bytes of a PNG file.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // The system's own error texts (a file that cannot be written) in the user's language; numbers
    // and everything else stay as the C locale has them. The program's texts follow the same
    // choice, made here once, before any worker runs.
    std::setlocale(LC_MESSAGES, "");
    tw::MessageLanguage();
#ifdef __GLIBC__
    // Each picture's encoder takes and gives back the same few hundred kilobytes: kept, not
    // returned to the system and asked for again each time, which costs a batch a tenth of its time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
#endif
    // The platform as the program sets it up, without a screen: the system's fonts, code page 950
    // (the options' text is converted to it), 96 pixels per inch.
    tw::PlatformContext platform(RenderSettings());

    std::string error;
    std::optional<tw::RenderOptions> options =
        tw::ParseRenderOptions(Arguments(argc, argv), error);
    if (!options) return Fail(BadUsage, error);
    if (options->Do == tw::RenderOptions::Action::Help) {
        std::fputs(tw::ForTerminal(tw::RenderUsage()).c_str(), stdout);
        return WroteToStandardOutput(tw::TrNoop("cannot write the help to standard output: %1"));
    }
    if (options->Do == tw::RenderOptions::Action::Version) {
        std::fputs("tiltwriter-render " TILTWRITER_VERSION "\n", stdout);
        return WroteToStandardOutput(tw::TrNoop("cannot write the version to standard output: %1"));
    }
    if (options->TextFile) {
        const std::string &file = *options->TextFile;
        const std::string name = file == "-" ? tw::Tr("standard input") : tw::Quoted(file);
        std::string contents, reason;
        if (!ReadWhole(file, contents, reason))
            return Fail(BadUsage, tw::FormatText(tw::Tr("cannot read the text from %1: %2"), {name, reason}));
        std::optional<AnsiString> text = tw::PictureTextFromFile(std::move(contents), reason);
        if (!text) return Fail(BadUsage, tw::FormatText(tw::Tr("the text of %1 %2"), {name, reason}));
        options->Picture.Text = std::move(*text);
    }

    if (options->Do == tw::RenderOptions::Action::Batch) {
        const std::string &file = *options->BatchFile;
        std::ifstream opened;
        if (file != "-") {
            opened.open(file, std::ios::binary);
            if (!opened)
                return Fail(BadUsage, tw::FormatText(tw::Tr("cannot read the batch %1: %2"), {tw::Quoted(file), std::strerror(errno)}));
        }
        tw::BatchMessages messages(stderr, StandardErrorIsATerminal());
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
        if (!error.empty()) return Fail(NotWritten, tw::FormatText(tw::Tr("cannot write the picture to standard output: %1"), {error}));
    } else {
        const tw::Status written = tw::WriteFileAtomically(output, png);
        if (!written) return Fail(NotWritten, tw::FormatText(tw::Tr("cannot write the picture to %1: %2"), {output, written.Message()}));
    }
    return Written;
}
