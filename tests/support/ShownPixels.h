#pragma once

#include "PixelProbe.h"
#include "graphics/TBitmap.h"

#include <QImage>

// How many pixels of a surface differ from what an image shows of it with the surface's top-left
// pixel at (left, top): the check that a picture reached the screen unchanged and unscaled. -1 when
// the surface does not fit inside the image there.
int DifferingShownPixels(const QImage &image, int left, int top, const TBitmap &surface);

// The 413 × 413 piece of an image whose top-left pixel is at (left, top), as plain colours; empty
// when it does not fit inside the image.
Picture ShownPicture(const QImage &image, int left, int top);
