#pragma once

#include "graphics/TBitmap.h"
#include "graphics/TColor.h"
#include "runtime/AnsiString.h"

// The default string and the face name, in code page 950.
inline const AnsiString DefaultString = "\xB1\xDB\xC2\xE0\xA6\x72\xA6\xEA"; // 旋轉字串
inline const AnsiString KaiFaceName = "\xBC\xD0\xB7\xA2\xC5\xE9";          // 標楷體

// The angles of the angle list.
inline constexpr int Angles[] = {0, 30, 45, 60, 90, 120, 135, 150, 180, 210, 225, 240, 270, 300, 315, 330, 360};

// What one press of "Rotate" does to the surface, step for step: a 24-point font named 標楷體,
// its record read back, turned by the angle and restricted to TrueType, handed to the canvas
// font; the surface filled with the background; the string drawn transparently at the centre.
void Press(TBitmap &surface, int angle, TColor text, TColor background, const AnsiString &string = DefaultString);

// A new surface of that size, as the start-up makes it.
struct Surface {
    explicit Surface(int width = 413, int height = 413) { bitmap.SetSize(width, height); }
    TBitmap bitmap;
};
