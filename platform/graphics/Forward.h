#pragma once

// Forward declarations of the graphics core, for headers that only pass these around.
class TBitmap;
class TBrush;
class TCanvas;
class TFont;
struct TPoint;
struct TRect;
