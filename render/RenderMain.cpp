// tiltwriter-render: one press of Rotate drawn without a window or display, on the same drawing
// core as the window, and written as the same PNG file the window saves.
#include "RenderOptions.h"

#include "graphics/PictureFile.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "runtime/Exception.h"
#include "win32/CodePage.h"
#include "win32/PlatformContext.h"
#include "win32/WinGdi.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int Written = 0;
constexpr int NotWritten = 1;
constexpr int BadUsage = 2;

// 標楷體 in code page 950.
const AnsiString KaiFaceName = "\xBC\xD0\xB7\xA2\xC5\xE9";

// What a press of Rotate does to the window's surface, step for step.
void DrawPress(TBitmap &surface, const tw::RenderOptions &press) {
    TCanvas *canvas = surface.Canvas;
    canvas->Font->Size = 24;
    canvas->Font->Name = KaiFaceName;
    LOGFONTA record;
    GetObjectA(canvas->Font->Handle, sizeof(LOGFONTA), &record);
    record.lfEscapement = record.lfOrientation = press.Escapement;
    record.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    canvas->Font->Handle = CreateFontIndirectA(&record);
    canvas->Brush->Color = press.Background;
    canvas->FillRect(Rect(0, 0, surface.Width, surface.Height));
    canvas->Brush->Style = bsClear;
    canvas->Font->Color = press.Color;
    canvas->TextOut(surface.Width / 2, surface.Height / 2, press.Text);
}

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
#endif

int Fail(int status, const std::string &message) {
    std::fprintf(stderr, "tiltwriter-render: %s\n", message.c_str());
    return status;
}

} // namespace

int main(int argc, char **argv) {
    // A closed pipe or a file size limit is a failure to write, reported as such, not a signal
    // that ends the process between the temporary file and its removal.
#ifdef _WIN32
    // The same bytes as on Linux: no line ends changed into CR LF, nor bytes of a PNG file.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The platform as the program sets it up, without a screen: the system's fonts, code page 950
    // (the options' text is converted to it), 96 pixels per inch.
    tw::PlatformContext platform;

    std::string error;
    const std::optional<tw::RenderOptions> options =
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

    std::vector<unsigned char> png;
    try {
        TBitmap surface;
        surface.SetSize(413, 413);
        DrawPress(surface, *options);
        png = tw::EncodePicture(surface);
    } catch (const Exception &exception) {
        return Fail(NotWritten, "cannot draw the picture: " + exception.Message);
    } catch (const std::exception &exception) {
        return Fail(NotWritten, std::string("cannot draw the picture: ") + exception.what());
    }
    if (options->Output == "-") {
        error = WriteToStandardOutput(png);
        if (!error.empty()) return Fail(NotWritten, "cannot write the picture to standard output: " + error);
    } else {
        error = tw::WriteFileAtomically(options->Output, png);
        if (!error.empty()) return Fail(NotWritten, "cannot write the picture to " + options->Output + ": " + error);
    }
    return Written;
}
