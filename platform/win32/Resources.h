#pragma once

#include <cstddef>
#include <string_view>

// Resources are files compiled into the executable under a name (the layout of a form under its
// class name in capitals, the icon under MAINICON). Each embedded file registers itself before
// main runs; lookups come later.
struct ResourceData {
    const unsigned char *Data;
    std::size_t Size;
    std::string_view View() const { return {reinterpret_cast<const char *>(Data), Size}; }
};

// The resource of that name, or null when the executable carries none.
const ResourceData *FindResourceData(std::string_view name);

// Called by the generated registration code; a later registration of a name replaces an earlier.
bool RegisterResourceData(std::string_view name, const unsigned char *data, std::size_t size);
