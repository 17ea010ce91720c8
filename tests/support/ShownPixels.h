#pragma once

#include "PixelProbe.h"
#include "graphics/TBitmap.h"

#include <QImage>

#include <string>

// How many pixels of a surface differ from what an image shows of it with the surface's top-left
// pixel at (left, top): the check that a picture reached the screen unchanged and unscaled. -1 when
// the surface does not fit inside the image there.
int DifferingShownPixels(const QImage &image, int left, int top, const TBitmap &surface);

// The 413 × 413 piece of an image whose top-left pixel is at (left, top), as plain colours; empty
// when it does not fit inside the image.
Picture ShownPicture(const QImage &image, int left, int top);

// Whether the picture shows what a reviewed reference image of that press shows: the image
// tests/reference/<name>.png, a press drawn in the look's colours. Pixels compare by how far each
// lies from the background toward the text colour, and only a difference of more than half of
// that way counts, so that a change of how glyph edges blend passes and a missing, different or
// moved glyph does not; a few such pixels may differ, as a FreeType of another release may
// rasterise an edge a pixel apart. On a mismatch the picture is written to <name>.png in the
// working directory, to look at and, once reviewed, to take as the new reference.
::testing::AssertionResult MatchesReference(const Picture &picture, const std::string &name, const PressLook &look);
