#include "Resources.h"

#include <map>
#include <string>

namespace {

// Built on first use, so that registrations from other translation units' static initialisers
// never meet an unconstructed table.
std::map<std::string, ResourceData, std::less<>> &Table() {
    static std::map<std::string, ResourceData, std::less<>> table;
    return table;
}

} // namespace

const ResourceData *FindResourceData(std::string_view name) {
    auto &table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

bool RegisterResourceData(std::string_view name, const unsigned char *data, std::size_t size) {
    Table().insert_or_assign(std::string(name), ResourceData{data, size});
    return true;
}
