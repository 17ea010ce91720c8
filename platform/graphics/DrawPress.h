#pragma once

#include "TBitmap.h"
#include "TColor.h"
#include "Types.h"
#include "runtime/AnsiString.h"
#include "win32/WinGdi.h"

#include <optional>

namespace tw {

// The face a press asks for: 標楷體 in code page 950.
inline const AnsiString KaiFaceName = "\xBC\xD0\xB7\xA2\xC5\xE9";
// The drawing surface's side in the window's units, and the press's font size in points.
inline constexpr int SurfaceSide = 413;
inline constexpr int PressPointSize = 24;

// How the text meets the surface: the whole surface filled with the background first and the
// text drawn transparently (a press); or no fill, the text's cell in the background colour
// (Opaque) or not (Transparent).
enum class PressGround { Filled, Opaque, Transparent };

// What one press of "Rotate" draws, and the variations that the render command and the fuzzer
// ask for. The defaults are the press's own.
struct PressInput {
    AnsiString Text;
    int Escapement = 0; // tenths of a degree, counter-clockwise
    TColor Color = clBlack;
    TColor Background = clWhite;
    AnsiString Face = KaiFaceName;
    int PointSize = PressPointSize;
    std::optional<int> Height; // the font's Height, in place of PointSize
    BYTE OutPrecision = OUT_TT_ONLY_PRECIS;
    PressGround Ground = PressGround::Filled;
    std::optional<TPoint> At; // where the text's cell begins; none: the centre of the surface
};

// One press on the surface, step for step as the window's handler makes it: the font of that
// size and face, its record read back, turned by the escapement, restricted to the precision and
// handed to the canvas font; the surface filled with the background; the text drawn at the centre
// in the colour. The surface's size in the window's units is its pixels divided by its pixel
// ratio, as an image of a device pixel ratio above 1 has it. Returns the record the font was made
// from. Raises what the canvas raises (no face can draw) before anything is filled.
LOGFONTA DrawPress(TBitmap &surface, const PressInput &input);

} // namespace tw
