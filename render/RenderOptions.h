#pragma once

#include "graphics/TColor.h"
#include "runtime/AnsiString.h"

#include <optional>
#include <string>
#include <vector>

namespace tw {

// One run of tiltwriter-render, as its command line asks for it.
struct RenderOptions {
    enum class Action { Draw, Help, Version };
    Action Do = Action::Draw;
    AnsiString Text;          // in the ANSI code page, as the window's string field holds it
    int Escapement = 0;       // tenths of a degree, as a press puts the angle into the font
    TColor Color = clBlack;
    TColor Background = clWhite;
    std::string Output;       // a file name, or "-" for standard output
};

// Reads the arguments after the program name. On a bad command line, returns nothing and sets
// error to one line that says what is wrong.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string> &arguments, std::string &error);

// The --help text.
std::string RenderUsage();

} // namespace tw
