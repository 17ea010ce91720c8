#pragma once

#include "TPersistent.h"
#include "runtime/Property.h"

#include <functional>
#include <vector>

// A list of 8-bit strings, such as the entries of a combo box. Whoever shows the list sets OnChange
// to hear of every change.
class TStrings : public TPersistent {
public:
    TStrings() = default;

    AnsiString ClassName() const override { return "TStrings"; }

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Entry index; an index outside 0..Count-1 raises Exception.
    AnsiString Get(int index) const;
    void Put(int index, const AnsiString &value);

    // Replaces every entry at once, with one change notification.
    void Assign(const std::vector<AnsiString> &values);

    Property<&TStrings::GetCount> Count{this};
    IndexedProperty<&TStrings::Get> Strings{this};

    std::function<void()> OnChange;

private:
    void Changed();
    void CheckIndex(int index, int limit) const;

    std::vector<AnsiString> items_;
};
