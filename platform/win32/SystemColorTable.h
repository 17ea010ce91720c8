#pragma once

#include "WinTypes.h"

#include <array>

namespace tw {

// The current system colours (0x00BBGGRR), starting from the built-in scheme.
class SystemColorTable {
public:
    static constexpr int Count = 31;

    SystemColorTable();
    std::array<COLORREF, Count> &Colors() { return colors_; }

private:
    std::array<COLORREF, Count> colors_;
};

} // namespace tw
