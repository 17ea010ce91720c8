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

#include <cstdint>

// A colour value's parts (0x00BBGGRR, red in the low byte), and the same colour as a pixel of a
// bitmap (0xFFRRGGBB): every conversion between the two is made here.
namespace tw {
constexpr COLORREF ColorRef(unsigned r, unsigned g, unsigned b) { return COLORREF((r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16)); }
constexpr unsigned RedOf(COLORREF c) { return c & 0xFFu; }
constexpr unsigned GreenOf(COLORREF c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(COLORREF c) { return (c >> 16) & 0xFFu; }
constexpr std::uint32_t PixelOf(COLORREF c) { return 0xFF000000u | (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c); }
constexpr COLORREF ColorRefOf(std::uint32_t pixel) { return ColorRef((pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu); }
} // namespace tw
