#include "TStrings.h"

#include "runtime/Exception.h"

#include <algorithm>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

} // namespace

void TStrings::CheckIndex(int index, int limit) const {
    if (index < 0 || index > limit) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

AnsiString TStrings::Get(int index) const {
    CheckIndex(index, GetCount() - 1);
    return items_[static_cast<std::size_t>(index)];
}

void TStrings::Put(int index, const AnsiString &value) {
    CheckIndex(index, GetCount() - 1);
    items_[static_cast<std::size_t>(index)] = value;
    Changed();
}

int TStrings::Add(const AnsiString &value) {
    items_.push_back(value);
    Changed();
    return GetCount() - 1;
}

void TStrings::Insert(int index, const AnsiString &value) {
    CheckIndex(index, GetCount());
    items_.insert(items_.begin() + index, value);
    Changed();
}

void TStrings::Delete(int index) {
    CheckIndex(index, GetCount() - 1);
    items_.erase(items_.begin() + index);
    Changed();
}

void TStrings::Clear() {
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

int TStrings::IndexOf(const AnsiString &value) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const AnsiString &s = items_[i];
        if (s.size() == value.size() &&
            std::equal(s.begin(), s.end(), value.begin(), [](char a, char b) { return LowerAscii(a) == LowerAscii(b); }))
            return static_cast<int>(i);
    }
    return -1;
}

void TStrings::Assign(const std::vector<AnsiString> &values) {
    items_ = values;
    Changed();
}

void TStrings::Changed() {
    if (OnChange) OnChange();
}
