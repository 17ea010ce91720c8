#include "Screen.h"

namespace {
int screenPixelsPerInch = 96;
}

int ScreenPixelsPerInch() { return screenPixelsPerInch; }

void SetScreenPixelsPerInch(int pixelsPerInch) {
    // A screen that reports nothing sensible counts as the 96 of a screenless run.
    screenPixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
}
