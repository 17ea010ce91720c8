#pragma once

#include "../runtime/Result.h"

#include <string>
#include <vector>

class TBitmap;

namespace tw {

// One text chunk of a PNG file: a Latin-1 keyword and a UTF-8 value.
struct PngText {
    std::string Key;
    std::string Value;
};

// The text chunks that describe a picture, from its note: "String" (the text drawn, as UTF-8, a
// NUL in it as U+FFFD), "Angle" (degrees), "Font Color" and "Background Color" (colour
// identifiers such as clRed, or $00BBGGRR for a colour without one), each only when the picture
// shows it, and "Software" (the current platform context's ProgramName).
std::vector<PngText> DescribePicture(const TBitmap &picture);

// How a PNG file is compressed: the row filters the encoder may choose among (libpng's
// PNG_FILTER_* flags), zlib's level (0 to 9) and zlib's strategy (Z_DEFAULT_STRATEGY, Z_RLE, ...).
struct PngCompression {
    int Filters;
    int Level;
    int Strategy;
};
// What every picture is written with: rows unfiltered, zlib level 3, zlib's run-length strategy.
// A press is flat colour with a thin line of text, written as palette indices: a filter predicts
// nothing there and only costs time, and runs of one index are what there is to find. A press
// takes about 0.8 ms to encode and 2.6 KB; zlib's default strategy at level 3 is as fast and
// 3.4 KB, at its default level 6 twice as slow and 2.8 KB (bench_png_encoding).
PngCompression DefaultPngCompression();

// The picture as a PNG file: 8-bit indexed colour when it has no more than 256 colours (a press
// has), else 8-bit RGB; its own size, every pixel as it is, with the text chunks
// (a value outside ASCII goes into an international text chunk). The same picture and texts give
// the same bytes. Fails with OutOfResources when the memory for the file runs out, and with
// PictureNotEncoded ("A picture of 0 x 0 pixels cannot be made into a PNG file") for a picture
// without pixels or one the encoder gives up on.
Result<std::vector<unsigned char>> EncodePng(const TBitmap &picture, const std::vector<PngText> &texts,
                                             const PngCompression &compression = DefaultPngCompression());

// The picture with its description, as every copy of a surface leaves the program.
Result<std::vector<unsigned char>> EncodePicture(const TBitmap &picture);

} // namespace tw
