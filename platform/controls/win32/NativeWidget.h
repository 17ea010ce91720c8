#pragma once

struct HWND__;

namespace tw {

// What a control's peer shows itself with in the Win32 backend: a window, owned by the peer.
using NativeWidget = HWND__ *;

} // namespace tw
