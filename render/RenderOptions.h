#pragma once

#include "ColorSpec.h"
#include "graphics/DrawPress.h"
#include "graphics/TColor.h"
#include "runtime/AnsiString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The picture's size in the window's units and the press's font are the press's own
// (graphics/DrawPress.h); these are the largest a request may ask for.
constexpr int LargestScale = 8;
constexpr int LargestPointSize = 200;

// One picture to draw: what a press draws it with, and where it goes. A value left out is the
// press's own.
struct PictureRequest {
    std::optional<AnsiString> Text;   // in the ANSI code page, as the window's string field holds it
    std::optional<int> Escapement;    // tenths of a degree, as a press puts the angle into the font
    ColorChoice Color{clBlack, "clBlack"};
    ColorChoice Background{clWhite, "clWhite"};
    int Scale = 1;                    // the device pixel ratio of the screen it is drawn for
    std::optional<std::string> Font;  // a font family, UTF-8; none: the press's face
    std::optional<int> PointSize;     // none: the press's 24 points
    std::optional<std::string> Output; // a file name, or "-" for standard output
};

// One run of tiltwriter-render, as its command line asks for it.
struct RenderOptions {
    enum class Action { Draw, Batch, Help, Version };
    Action Do = Action::Draw;
    PictureRequest Picture;                // with --batch: what the lines leave out
    std::optional<std::string> TextFile;   // --text-file: the text is read from it ("-": standard input)
    std::optional<std::string> BatchFile;  // --batch: the lines are read from it ("-": standard input)
    bool ForcePng = false;
    int Jobs = 0;                          // workers for a batch; 0: one per core
};

// Reads the arguments after the program name. On a bad command line, returns nothing and sets
// error to one line that says what is wrong. Files named by the options are not read here.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string> &arguments, std::string &error);

// The checks every source of a value shares (an option, a file, a line of a batch), each
// returning nothing and setting error to what is wrong, without the value's source.
// UTF-8 text of one line, without control characters, converted to the ANSI code page.
std::optional<AnsiString> PictureText(std::string_view utf8, std::string &error);
// Text read from a file: as PictureText, after dropping a final newline and a leading byte
// order mark.
std::optional<AnsiString> PictureTextFromFile(std::string contents, std::string &error);
// Any integer number of degrees, as an escapement.
std::optional<int> EscapementOf(std::string_view degrees);
// A font family: UTF-8 that code page 950 holds, at most 31 bytes there, as a font record takes it.
bool CheckFontFamily(std::string_view family, std::string &error);
// An output's name: "-", or a name ending in .png unless forcePng.
bool CheckOutputName(std::string_view name, bool forcePng, std::string &error);
bool CheckScale(long long scale, std::string &error);
bool CheckPointSize(long long points, std::string &error);

// The --help text.
std::string RenderUsage();

} // namespace tw
