#pragma once

#ifdef _WIN32
#include "WindowsApi.h"
#else
#include <cstddef>
#include <cstdint>

// The Win32 base types, with their Win32 widths, for the parts of the API this program uses.
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using CHAR = char;
using WCHAR = char16_t;
using LPSTR = char *;
using LPCSTR = const char *;
using LPVOID = void *;
using COLORREF = DWORD;

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__ *;

// GDI objects are opaque handles; a font handle converts to the generic object handle as it does in
// Win32, so `GetObjectA(font->Handle, ...)` needs no cast.
using HGDIOBJ = void *;
struct HFONT__;
using HFONT = HFONT__ *;

#define WINAPI
#endif
