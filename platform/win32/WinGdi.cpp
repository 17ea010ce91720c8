/*
 * Implements the font handle calls over the current context's table, which stores its own copy of
 * each record. A handle is therefore only a lookup key: the caller's record may change or go
 * afterwards, and a handle means something only while the context that made it is current.
 */
#include "WinGdi.h"

#include "FontHandleTable.h"
#include "Win32Context.h"

#include <algorithm>
#include <cstring>

namespace tw {

HFONT FontHandleTable::Create(const LOGFONTA &record) {
    // Numbering starts at 0x1000 in each table, then 0x1004, so a handle differs from null.
    const std::uintptr_t key = next_;
    next_ += 4;
    records_.emplace(key, record);
    return reinterpret_cast<HFONT>(key);
}

const LOGFONTA *FontHandleTable::Find(const void *handle) const {
    auto it = records_.find(Key(handle));
    return it == records_.end() ? nullptr : &it->second;
}

bool FontHandleTable::Delete(const void *handle) { return records_.erase(Key(handle)) != 0; }

} // namespace tw

HFONT CreateFontIndirectA(const LOGFONTA *lplf) {
    if (lplf == nullptr) return nullptr;
    return tw::Win32().FontHandles().Create(*lplf);
}

int GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
    const LOGFONTA *record = tw::Win32().FontHandles().Find(h);
    if (record == nullptr) return 0;
    if (pv == nullptr) return static_cast<int>(sizeof(LOGFONTA));
    // A negative c copies nothing; 28 copies all the fields before the face name.
    const int count = std::clamp(c, 0, static_cast<int>(sizeof(LOGFONTA)));
    std::memcpy(pv, record, static_cast<std::size_t>(count));
    return count;
}

BOOL DeleteObject(HGDIOBJ ho) { return tw::Win32().FontHandles().Delete(ho) ? 1 : 0; }

bool GetFontRecord(HFONT font, LOGFONTA &record) {
    const LOGFONTA *found = tw::Win32().FontHandles().Find(font);
    if (found == nullptr) return false;
    record = *found;
    return true;
}
