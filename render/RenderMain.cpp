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
#include "win32/CodePage.h"
#include "win32/PlatformContext.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <sched.h>
#include <unistd.h>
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
    std::fprintf(stderr, "tiltwriter-render: %s\n", message.c_str());
    return status;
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

// Draws a picture and writes it where its request says, on the platform current on its thread.
class PictureWriter : public tw::PictureMaker {
public:
    std::string Make(const tw::PictureRequest &request, std::string &warning) override {
        tw::DrawnPicture drawn;
        try {
            drawn = drawer_.Draw(request);
        } catch (const Exception &exception) {
            return "cannot draw the picture: " + exception.Message;
        } catch (const std::exception &exception) {
            return std::string("cannot draw the picture: ") + exception.what();
        }
        if (drawn.FaceIsSubstitute)
            warning = "no TrueType face of the font family " + tw::Quoted(*request.Font) + ": drawn in " + tw::Quoted(drawn.Face) + " instead";
        if (*request.Output == "-") {
            const std::string error = WriteToStandardOutput(drawn.Png);
            return error.empty() ? error : "cannot write the picture to standard output: " + error;
        }
        const tw::Status written = tw::WriteFileAtomically(*request.Output, drawn.Png);
        return written ? std::string() : "cannot write the picture to " + *request.Output + ": " + written.Message();
    }

private:
    tw::PictureDrawer drawer_;
};

// A batch's worker: its own platform (code page converters, FreeType and its faces, the font
// matcher, the caches), sharing only the font configuration, which fontconfig lets threads share.
class Worker : public tw::PictureMaker {
public:
    explicit Worker(tw::FontConfiguration fonts) : platform_(Settings(std::move(fonts))) {}
    std::string Make(const tw::PictureRequest &request, std::string &warning) override {
        return writer_.Make(request, warning);
    }

private:
    static tw::PlatformSettings Settings(tw::FontConfiguration fonts) {
        tw::PlatformSettings settings;
        settings.Fonts = std::move(fonts);
        return settings;
    }
    tw::PlatformContext platform_;
    PictureWriter writer_;
};

} // namespace

int main(int argc, char **argv) {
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
#endif
    // The platform as the program sets it up, without a screen: the system's fonts, code page 950
    // (the options' text is converted to it), 96 pixels per inch.
    tw::PlatformContext platform;

    std::string error;
    std::optional<tw::RenderOptions> options =
        tw::ParseRenderOptions(Arguments(argc, argv), error);
    if (!options) return Fail(BadUsage, error);
    if (options->Do == tw::RenderOptions::Action::Help) {
        std::fputs(tw::RenderUsage().c_str(), stdout);
        return std::fflush(stdout) == 0 ? Written : NotWritten;
    }
    if (options->Do == tw::RenderOptions::Action::Version) {
        std::fputs("tiltwriter-render " TILTWRITER_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? Written : NotWritten;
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
        tw::BatchMessages messages(stderr, StandardErrorIsATerminal());
        const tw::FontConfiguration fonts = platform.Settings().Fonts;
        return tw::RunBatch(file == "-" ? std::cin : opened, *options, options->Jobs > 0 ? options->Jobs : Cores(),
                            [fonts] { return std::make_unique<Worker>(fonts); }, messages);
    }

    PictureWriter writer;
    std::string warning;
    error = writer.Make(options->Picture, warning);
    if (!warning.empty()) Fail(Written, warning);
    return error.empty() ? Written : Fail(NotWritten, error);
}
