#pragma once

#include "WinGdi.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace tw {

// The records behind font handles. Handles are opaque numbers that index the table; they are
// never dereferenced. Numbers are never reused, so a stale handle stays unknown rather than naming
// a later font.
class FontHandleTable {
public:
    HFONT Create(const LOGFONTA &record);
    // The record of a live handle; null for an unknown one.
    const LOGFONTA *Find(const void *handle) const;
    // Frees the handle; false for an unknown one.
    bool Delete(const void *handle);
    // How many handles are alive.
    std::size_t Count() const { return records_.size(); }

private:
    static std::uintptr_t Key(const void *handle) { return reinterpret_cast<std::uintptr_t>(handle); }

    std::unordered_map<std::uintptr_t, LOGFONTA> records_;
    std::uintptr_t next_ = 0x1000;
};

} // namespace tw
