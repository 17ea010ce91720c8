#pragma once

#include "graphics/TBitmap.h"
#include "graphics/TColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// A picture as plain colours (0x00BBGGRR), row by row: a surface, what a widget shows of it, or a
// piece of the screen.
struct Picture {
    int Width = 0, Height = 0;
    std::vector<COLORREF> Pixels;
    COLORREF At(int x, int y) const { return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)]; }
};
Picture PictureOf(const TBitmap &bitmap);

// A pixel that differs from the background, with where it lies in the turned frame of a string
// whose cell starts at the point P: s along the baseline, t from the tops of the characters down.
struct InkedPixel {
    int x, y;
    double s, t;
};

// Every pixel of the picture that is not the background colour, measured from the pixel's centre
// in the frame of the angle (degrees) at P.
std::vector<InkedPixel> InkedPixels(const Picture &picture, COLORREF background, double angle, double px, double py);
std::vector<InkedPixel> InkedPixels(const TBitmap &bitmap, COLORREF background, double angle, double px, double py);

// The picture as a plain vector, for comparing two pictures.
std::vector<std::uint32_t> PixelsOf(const TBitmap &bitmap);

// What one press must show on the 413 × 413 surface, known without drawing anything: a line of
// full-width characters of the 24-point Kai face (at 96 pixels per inch a 32-pixel em, so each
// character's cell is 32 pixels wide and the line's cell 35 high) whose cell's top-left corner is
// the centre (206, 206), turned counter-clockwise about that corner by the angle, in the text
// colour on the background. At a device pixel ratio above 1 all of it is that many times larger,
// in a picture of 413 times the ratio pixels each way (rounded).
struct PressLook {
    int Angle = 0;
    TColor Text = clBlack;
    TColor Background = clWhite;
    int Characters = 4;
    int PixelsPerInch = 96;
    double PixelRatio = 1;
};
std::ostream &operator<<(std::ostream &out, const PressLook &look);

// Whether the picture shows that press: the background everywhere else; ink present, every inked
// pixel inside the turned cell and the ink spanning it from its first corner to its far one; the
// ink in the text colour where the glyphs cover a pixel whole and a blend of the two colours at
// their edges. The message says which of these fails, and where.
::testing::AssertionResult ShowsPress(const Picture &picture, const PressLook &look);
