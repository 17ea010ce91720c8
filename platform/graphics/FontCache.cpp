/*
 * Serves a logical font record from the last one used, then from the hash map, and on a miss asks
 * the matcher for a primary face to build the font around. A null match returns early, so it
 * stores nothing here and the last font stays current.
 */
#include "FontCache.h"

#include "FontMatcher.h"
#include "RealizedFont.h"

#include <cstring>

namespace tw {

namespace {
constexpr std::size_t MaxFonts = 256;
}

std::size_t FontCache::KeyHash::operator()(const Key &key) const {
    // FNV-1a over the record's bytes.
    std::size_t hash = 1469598103934665603ull;
    for (unsigned char b : key) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

FontCache::FontCache(FontMatcher &matcher) : matcher_(matcher) {}
FontCache::~FontCache() = default;

RealizedFont *FontCache::Get(const LOGFONTA &record) {
    Key key;
    std::memcpy(key.data(), &record, sizeof record);
    // A press draws with the record it drew with before far more often than not.
    if (last_ != nullptr && key == lastKey_) return last_;
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        Face *primary = matcher_.MatchPrimary(record);
        if (primary == nullptr) return nullptr;
        // Comes after the match, so a record without a face cannot empty a full map.
        if (fonts_.size() >= MaxFonts) fonts_.clear();
        it = fonts_.emplace(key, std::make_unique<RealizedFont>(record, primary, matcher_)).first;
    }
    lastKey_ = key;
    last_ = it->second.get();
    return last_;
}

void FontCache::Clear() {
    fonts_.clear();
    last_ = nullptr;
}

} // namespace tw
