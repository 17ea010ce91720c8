#pragma once

// Forward declarations of the Win32 subset, for headers that only pass these around.
struct LOGFONTA;
struct HFONT__;
using HFONT = HFONT__ *;
using HGDIOBJ = void *;
