#include "WinGdi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// Font handles are opaque numbers that index this table; they are never dereferenced. Numbers
// are never reused, so a stale handle stays unknown rather than naming a later font.
struct FontTable {
    std::unordered_map<std::uintptr_t, LOGFONTA> records;
    std::uintptr_t next = 0x1000;
};

FontTable &Fonts() {
    static FontTable table;
    return table;
}

std::uintptr_t Key(const void *handle) { return reinterpret_cast<std::uintptr_t>(handle); }

} // namespace

HFONT CreateFontIndirectA(const LOGFONTA *lplf) {
    if (lplf == nullptr) return nullptr;
    FontTable &table = Fonts();
    const std::uintptr_t key = table.next;
    table.next += 4;
    table.records.emplace(key, *lplf);
    return reinterpret_cast<HFONT>(key);
}

int GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
    const FontTable &table = Fonts();
    auto it = table.records.find(Key(h));
    if (it == table.records.end()) return 0;
    if (pv == nullptr) return static_cast<int>(sizeof(LOGFONTA));
    const int count = std::clamp(c, 0, static_cast<int>(sizeof(LOGFONTA)));
    std::memcpy(pv, &it->second, static_cast<std::size_t>(count));
    return count;
}

BOOL DeleteObject(HGDIOBJ ho) { return Fonts().records.erase(Key(ho)) != 0 ? 1 : 0; }

std::size_t LiveFontHandleCount() { return Fonts().records.size(); }

bool GetFontRecord(HFONT font, LOGFONTA &record) {
    const FontTable &table = Fonts();
    auto it = table.records.find(Key(font));
    if (it == table.records.end()) return false;
    record = it->second;
    return true;
}
