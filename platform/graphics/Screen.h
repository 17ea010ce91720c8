#pragma once

// The screen's logical pixels per inch in the vertical direction, as the platform was set up with
// (the start-up takes it from the screen); 96 where there is no screen. New fonts take it as their
// PixelsPerInch.
int ScreenPixelsPerInch();
