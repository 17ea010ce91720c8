// tiltwriter-render: one press of Rotate drawn without a window or display, on the same drawing
// core as the window, and written as the same PNG file the window saves.
#include "RenderOptions.h"

#include "graphics/PictureFile.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "runtime/Exception.h"
#include "runtime/Translation.h"
#include "win32/CodePage.h"
#include "win32/PlatformContext.h"
#include "win32/WinGdi.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <unistd.h>
#include <vector>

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

// Messages of the drawing core are in code page 950; the terminal reads UTF-8.
std::string AnsiToUtf8(const AnsiString &text) { return WideToAnsi(AnsiToWide(text), CP_UTF8); }

int Fail(int status, const std::string &message) {
    std::fprintf(stderr, "tiltwriter-render: %s\n", message.c_str());
    return status;
}

} // namespace

int main(int argc, char **argv) {
    // A closed pipe or a file size limit is a failure to write, reported as such, not a signal
    // that ends the process between the temporary file and its removal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // The system's own error texts (a file that cannot be written) in the user's language; numbers
    // and everything else stay as the C locale has them.
    std::setlocale(LC_MESSAGES, "");
    // The platform as the program sets it up, without a screen: the system's fonts, code page 950
    // (the options' text is converted to it), 96 pixels per inch.
    tw::PlatformContext platform;

    std::string error;
    const std::optional<tw::RenderOptions> options =
        tw::ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), error);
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
        return Fail(NotWritten, tw::FormatText(tw::Tr("cannot draw the picture: %1"), {AnsiToUtf8(exception.Message)}));
    } catch (const std::exception &exception) {
        return Fail(NotWritten, tw::FormatText(tw::Tr("cannot draw the picture: %1"), {exception.what()}));
    }
    if (options->Output == "-") {
        error = WriteToStandardOutput(png);
        if (!error.empty()) return Fail(NotWritten, tw::FormatText(tw::Tr("cannot write the picture to standard output: %1"), {error}));
    } else {
        error = tw::WriteFileAtomically(options->Output, png);
        if (!error.empty())
            return Fail(NotWritten, tw::FormatText(tw::Tr("cannot write the picture to %1: %2"), {options->Output, error}));
    }
    return Written;
}
