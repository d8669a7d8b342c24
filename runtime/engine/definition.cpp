/*
 * Keeps the named definitions in one process-wide map and checks their column references in two
 * stages: registerDefinition checks each definition's own references as it arrives, and
 * checkDefinitionReferences checks drop-down children once every definition is in. Lookups by
 * column name scan in order; selectSql builds the query text from a definition's conditions.
 */
#include "runtime/engine/definition.h"

#include <map>
#include <stdexcept>

namespace vandra::engine {
namespace {
// A function-local static is built on first use, so registering from other static initializers
// does not depend on file initialization order.
std::map<std::string, Definition>& registry() {
    static std::map<std::string, Definition> all;
    return all;
}
}  // namespace

// Linear scan: with duplicate names the first column wins.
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

std::string Definition::labelOf(const std::string& n) const {
    const DisplayColumn* shown = displayOf(n);
    return shown && !shown->label.empty() ? shown->label : n;
}

namespace {

void require(bool holds, const Definition& d, const std::string& what) {
    if (!holds) throw std::invalid_argument("data view definition " + d.name + ": " + what);
}

void requireColumn(const Definition& d, const std::string& column, const char* role) {
    require(d.columnIndex(column) >= 0, d, std::string(role) + " names no column " + column);
}

// Drop-down child definitions are not looked up here, since the child may not be registered yet;
// checkDefinitionReferences does that later.
void checkOwnReferences(const Definition& d) {
    require(!d.name.empty() && !d.columns.empty(), d, "no name or no columns");
    for (const auto& s : d.sort) requireColumn(d, s, "sort");
    for (const auto& k : d.key) requireColumn(d, k, "key");
    for (const auto& c : d.display) {
        requireColumn(d, c.column, "display");
        if (c.style == EditStyle::DropDown)
            require(!c.dropDefinition.empty() && !c.dropDataColumn.empty() && !c.dropDisplayColumn.empty(), d,
                    "drop-down " + c.column + " without child definition or columns");
    }
    for (const auto& t : d.totals) {
        // An empty underColumn is allowed, and a caption needs no counted or summed column.
        require(t.underColumn.empty() || d.displayOf(t.underColumn), d, "total under no display column " + t.underColumn);
        if (t.kind != Total::Kind::Caption) requireColumn(d, t.column, "total");
    }
}

}  // namespace

std::string selectSql(const Definition& def, const Dialect& dialect) {
    std::string sql = def.select;
    for (size_t i = 0; i < def.where.size(); ++i) {
        const Definition::Condition& c = def.where[i];
        // Two conditions give select + " WHERE " a " >= " ? + " AND " b " <= " ?, each side passed
        // through dialect.comparable; the placeholders take the arguments in order.
        sql += (i == 0 ? " WHERE " : " AND ") + dialect.comparable(c.column, c.type) + " " + c.op + " " +
               dialect.comparable("?", c.type);
    }
    return sql;
}

void registerDefinition(Definition d) {
    checkOwnReferences(d);
    // The name is copied first: in C++17 the moved-from d would otherwise be read for the
    // subscript.
    const std::string name = d.name;
    // Registering a name again replaces the earlier definition.
    registry()[name] = std::move(d);
}

void checkDefinitionReferences() {
    for (const auto& [name, d] : registry())
        for (const auto& c : d.display) {
            if (c.style != EditStyle::DropDown) continue;
            const Definition* child = findDefinition(c.dropDefinition);
            require(child != nullptr, d, "drop-down " + c.column + " names no definition " + c.dropDefinition);
            requireColumn(*child, c.dropDataColumn, "drop-down data column");
            requireColumn(*child, c.dropDisplayColumn, "drop-down display column");
        }
}

const Definition* findDefinition(const std::string& name) {
    auto it = registry().find(name);
    // Map nodes do not move on insertion, so the pointer outlives later registrations.
    return it == registry().end() ? nullptr : &it->second;
}

const Definition& definition(const std::string& name) {
    if (auto d = findDefinition(name)) return *d;
    throw std::out_of_range("no data view definition " + name);
}

}  // namespace vandra::engine
