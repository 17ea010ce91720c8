#pragma once

#include "graphics/TBitmap.h"
#include "graphics/TColor.h"
#include "runtime/AnsiString.h"

#include <memory>

// What one press of "Rotate" draws on a 413 × 413 surface, made with the drawing core alone, step
// for step as the press makes it: the picture the window must show.
std::unique_ptr<TBitmap> ExpectedPress(const AnsiString &text, int angle, TColor font, TColor background);

// How many pixels of two surfaces differ.
int DifferingPixels(const TBitmap &a, const TBitmap &b);
