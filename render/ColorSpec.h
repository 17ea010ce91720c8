#pragma once

#include "graphics/TColor.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A colour as the user wrote it, and the colour it stands for.
struct ColorChoice {
    TColor Value = clBlack;
    std::string AsGiven; // what the picture's text chunks say: the user's own words
};

// Reads a colour the way people write one: an identifier of the colour lists (clRed, clBtnFace),
// #rrggbb or #rgb, or a CSS colour name (red, navy, rebeccapurple). Case does not matter. On
// failure returns nothing and sets error to one line that says why; for an unknown name it lists
// the nearest names.
std::optional<ColorChoice> ParseColor(std::string_view text, std::string &error);

// The CSS colour names, with their values as 0xRRGGBB, in alphabetical order.
struct CssColorName {
    std::string_view Name;
    unsigned Rgb;
};
std::string_view CssColorNameAt(int index);
int CssColorNameCount();

} // namespace tw
