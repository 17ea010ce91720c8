/*
 * Answers from the current platform context, which must already exist.
 */
#include "Screen.h"

#include "PlatformContext.h"

int ScreenPixelsPerInch() { return tw::Platform().PixelsPerInch(); }
