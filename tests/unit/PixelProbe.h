#pragma once

#include "graphics/TBitmap.h"

#include <cstdint>
#include <vector>

// A pixel that differs from the background, with where it lies in the turned frame of a string
// whose cell starts at the point P: s along the baseline, t from the tops of the characters down.
struct InkedPixel {
    int x, y;
    double s, t;
};

// Every pixel of the bitmap that is not the background colour (0x00BBGGRR), measured from the
// pixel's centre in the frame of the angle (degrees) at P.
std::vector<InkedPixel> InkedPixels(const TBitmap &bitmap, COLORREF background, double angle, double px, double py);

// The picture as a plain vector, for comparing two pictures.
std::vector<std::uint32_t> PixelsOf(const TBitmap &bitmap);
