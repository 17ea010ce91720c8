#pragma once

#include "graphics/DrawPress.h"
#include "graphics/TBitmap.h"
#include "graphics/TColor.h"
#include "runtime/AnsiString.h"
#include "win32/WinGdi.h"

#include <memory>

// The default string and the face name, in code page 950.
inline const AnsiString DefaultString = "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA"; // 旋轉字串
using tw::KaiFaceName;                                                        // 標楷體

// The angles of the angle list.
inline constexpr int Angles[] = {0, 30, 45, 60, 90, 120, 135, 150, 180, 210, 225, 240, 270, 300, 315, 330, 360};

// What one press of "Rotate" does to the surface (tw::DrawPress), at that angle in degrees.
void Press(TBitmap &surface, int angle, TColor text, TColor background, const AnsiString &string = DefaultString);

// What a press draws on a new 413 × 413 surface: the picture the window must show.
std::unique_ptr<TBitmap> ExpectedPress(const AnsiString &string, int angle, TColor text, TColor background);

// How many pixels of two pictures differ; -1 when their sizes do.
int DifferingPixels(const TBitmap &a, const TBitmap &b);

// Checks every field of the record a press at that angle builds, for a font of that height.
void ExpectPressRecord(const LOGFONTA &record, int height, int angle);

// A new surface of that size, as the start-up makes it.
struct Surface {
    explicit Surface(int width = tw::SurfaceSide, int height = tw::SurfaceSide) { bitmap.SetSize(width, height); }
    TBitmap bitmap;
};
