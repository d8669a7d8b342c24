#include "engine/definition.h"

#include <map>
#include <stdexcept>

namespace vandra::engine {
namespace {
std::map<std::string, Definition>& registry() {
    static std::map<std::string, Definition> all;
    return all;
}
}  // namespace

int Definition::columnIndex(const std::string& n) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == n) return int(i);
    return -1;
}

const ResultColumn* Definition::column(const std::string& n) const {
    const int i = columnIndex(n);
    return i < 0 ? nullptr : &columns[size_t(i)];
}

const DisplayColumn* Definition::displayOf(const std::string& n) const {
    for (const auto& c : display)
        if (c.column == n) return &c;
    return nullptr;
}

void registerDefinition(Definition d) {
    const std::string name = d.name;
    registry()[name] = std::move(d);
}

const Definition* findDefinition(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

const Definition& definition(const std::string& name) {
    if (auto d = findDefinition(name)) return *d;
    throw std::out_of_range("no data view definition " + name);
}

}  // namespace vandra::engine
