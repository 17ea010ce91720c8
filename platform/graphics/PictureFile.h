#pragma once

#include <string>
#include <vector>

class TBitmap;

namespace tw {

// One text chunk of a PNG file: a Latin-1 keyword and a UTF-8 value.
struct PngText {
    std::string Key;
    std::string Value;
};

// The text chunks that describe a picture, from its note: "String" (the text drawn, as UTF-8),
// "Angle" (degrees), "Font Color" and "Background Color" (colour identifiers such as clRed, or
// $00BBGGRR for a colour without one), each only when the picture shows it, and "Software".
std::vector<PngText> DescribePicture(const TBitmap &picture);

// The picture as a PNG file: 8-bit RGB, its own size, every pixel as it is, with the text chunks
// (a value outside ASCII goes into an international text chunk). The same picture and texts give
// the same bytes. Raises EOutOfResources when the memory for the file runs out.
std::vector<unsigned char> EncodePng(const TBitmap &picture, const std::vector<PngText> &texts);

// The picture with its description, as every copy of a surface leaves the program.
std::vector<unsigned char> EncodePicture(const TBitmap &picture);

} // namespace tw
