#pragma once

// The screen's logical pixels per inch in the vertical direction, taken once when the program
// starts; 96 where there is no screen. Fonts made afterwards take it as their PixelsPerInch.
int ScreenPixelsPerInch();
// Set by the application at start-up from the screen, and by tests (120, 144).
void SetScreenPixelsPerInch(int pixelsPerInch);
