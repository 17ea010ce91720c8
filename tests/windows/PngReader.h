#pragma once

#include "PixelProbe.h"

#include <string>

// The picture of a PNG file, decoded by the Windows Imaging Component; empty when it is none.
// COM must be initialised on the calling thread.
Picture Decode(const std::string &png);
