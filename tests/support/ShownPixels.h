#pragma once

#include "PixelProbe.h"
#include "graphics/TBitmap.h"

#include <QImage>

#include <string>

// How many pixels of a surface differ from what an image shows of it with the surface's top-left
// pixel at (left, top): the check that a picture reached the screen unchanged and unscaled. -1 when
// the surface does not fit inside the image there.
int DifferingShownPixels(const QImage &image, int left, int top, const TBitmap &surface);

// The size × size piece of an image whose top-left pixel is at (left, top), as plain colours;
// empty when it does not fit inside the image. 413 is the drawing area at device pixel ratio 1.
Picture ShownPicture(const QImage &image, int left, int top, int size = 413);

// Whether the picture shows what a reviewed reference image of that press shows: the image
// tests/reference/<name>.png, a press drawn in the look's colours. Pixels compare by how far each
// lies from the background toward the text colour, and only a difference of more than half of
// that way counts, so that a change of how glyph edges blend passes and a missing, different or
// moved glyph does not; a few such pixels may differ, as a FreeType of another release may
// rasterise an edge a pixel apart. On a mismatch the picture is written to <name>.png in the
// working directory, to look at and, once reviewed, to take as the new reference.
::testing::AssertionResult MatchesReference(const Picture &picture, const std::string &name, const PressLook &look);

// Of the neighbouring rows (or columns) of a picture across its ink (whatever is not white) that
// both carry ink, the share that repeat each other pixel for pixel: a picture enlarged from fewer
// pixels repeats every second line at device pixel ratio 2 and every third at 1.5, while one drawn
// at the device's resolution hardly ever does.
double RepeatedLineShare(const Picture &picture, bool rows);

// How a grey picture drawn at device pixel ratio 2 compares with the same press at ratio 1 once
// each 2 × 2 block of it is averaged in linear light: the ratio of their inks (the sums of
// 255 − grey), the sum of the differences per pixel as a share of the ratio-1 ink, and the number
// of pixels more than half the grey scale apart.
struct ScaledDown {
    double InkRatio, Difference;
    int FarOff;
};
ScaledDown CompareScaledDown(const Picture &twice, const Picture &once);

// Where an image shows a surface unchanged: the top-left pixel of the one place where every pixel
// of the surface is shown, for windows placed where the test cannot ask (a Wayland compositor
// places them itself). False when no place, or more than one, shows it.
bool FindShownSurface(const QImage &image, const TBitmap &surface, int &left, int &top);
