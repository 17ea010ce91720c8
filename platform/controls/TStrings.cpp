/*
 * Guards each indexed access with a range check and reports each change once, after the entries
 * are updated, if OnChange is set.
 */
#include "TStrings.h"

#include "runtime/Exception.h"

void TStrings::CheckIndex(int index, int limit) const {
    // The limit is itself a valid index. An empty list passes -1, so every index is refused, 0
    // included.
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

void TStrings::Assign(const std::vector<AnsiString> &values) {
    items_ = values;
    Changed();
}

void TStrings::Changed() {
    if (OnChange) OnChange();
}
