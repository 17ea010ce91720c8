#include "Screen.h"

#include "../win32/PlatformContext.h"

int ScreenPixelsPerInch() { return tw::Platform().PixelsPerInch(); }
