#pragma once

#include "../win32/WinGdi.h"

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

namespace tw {

class FontMatcher;
class RealizedFont;

// Realised fonts by their logical font record, byte for byte. Holds a bounded number: when full
// it starts afresh, which costs a few glyph lookups but never reopens a face.
class FontCache {
public:
    explicit FontCache(FontMatcher &matcher);
    ~FontCache();
    FontCache(const FontCache &) = delete;
    FontCache &operator=(const FontCache &) = delete;

    // The realised font for the record, or null when no face can draw it. Valid until the next
    // call.
    RealizedFont *Get(const LOGFONTA &record);
    // Forgets every realised font, and with them which face draws each character.
    void Clear();

private:
    using Key = std::array<unsigned char, sizeof(LOGFONTA)>;
    struct KeyHash {
        std::size_t operator()(const Key &key) const;
    };

    FontMatcher &matcher_;
    std::unordered_map<Key, std::unique_ptr<RealizedFont>, KeyHash> fonts_;
    Key lastKey_{};
    RealizedFont *last_ = nullptr;
};

} // namespace tw
