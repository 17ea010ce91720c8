#pragma once

// The system's own Win32 API, for the Windows build: on Windows the Win32 subset is the system
// itself. Only the names the program and the platform use are wanted; the macros that <windows.h>
// makes of names the component layer has as well (a canvas's TextOut, a settings' MessageBox) are
// taken back, since the program calls the "A" functions by their full names.
#ifndef _WIN32
#error "WindowsApi.h is for the Windows build"
#endif

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>

#undef TextOut
#undef MessageBox
#undef GetObject
#undef DrawText
#undef CreateFont
#undef GetCurrentTime
