/*
 * Builds the UPDATE statements of a save from one column plan. updateColumns splits the
 * changed-column mask into columns to set, key columns and changed non-key columns to compare.
 * rowUpdateSql and batchUpdateSql write SQL from that plan, and appendUpdateParams pushes values
 * in the same set, key, compare order as the placeholders, so the three must change in step.
 */
#include "runtime/engine/updatesql.h"

namespace vandra::engine {
namespace {

// Example: {"a = ?", "b = ?"} with ", " gives "a = ?, b = ?".
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

}  // namespace

UpdateColumns updateColumns(const Definition& def, uint64_t changed) {
    UpdateColumns u;
    uint64_t keyMask = 0;
    for (const auto& k : def.key)
        if (const int c = def.columnIndex(k); c >= 0) {
            u.key.push_back(c);
            keyMask |= uint64_t(1) << c;
        }
    // Bit c marks column c: with key column 0 and mask 0b101, set is {0, 2}, key {0}, compare {2}.
    for (size_t c = 0; c < def.columns.size(); ++c) {
        if (!(changed >> c & 1)) continue;
        u.set.push_back(int(c));
        if (!(keyMask >> c & 1)) u.compare.push_back(int(c));
    }
    return u;
}

std::string rowUpdateSql(const Definition& def, const UpdateColumns& u, const Dialect& dialect) {
    std::vector<std::string> set, where;
    for (int c : u.set) set.push_back(def.columns[size_t(c)].name + " = ?");
    for (int c : u.key) where.push_back(def.columns[size_t(c)].name + " = ?");
    // Changed columns are compared through the dialect, null-safe, against their retrieved values.
    for (int c : u.compare)
        where.push_back(dialect.sameAsParameter(def.columns[size_t(c)].name, def.columns[size_t(c)].type));
    return "UPDATE " + def.table + " SET " + joined(set, ", ") + " WHERE " + joined(where, " AND ");
}

std::string batchUpdateSql(const Definition& def, const UpdateColumns& u, size_t rows, const Dialect& dialect) {
    auto columns = [&](const std::vector<int>& indexes) {
        std::vector<Dialect::Column> out;
        for (int c : indexes) out.push_back({def.columns[size_t(c)].name, def.columns[size_t(c)].type});
        return out;
    };
    return dialect.batchUpdate({def.table, columns(u.set), columns(u.key), columns(u.compare), rows});
}

void appendUpdateParams(const Definition& def, const RowStore& rows, size_t row, const UpdateColumns& u,
                        std::vector<ColumnType>& types, std::vector<Value>& values) {
    auto add = [&](int c, const uint8_t* cell) {
        types.push_back(def.columns[size_t(c)].type);
        values.push_back(decodeCell(cell));
    };
    // New values come from the current cells; key and compared values from the cells as retrieved.
    for (int c : u.set) add(c, rows.cell(row, c));
    for (int c : u.key) add(c, rows.originalCell(row, c));
    for (int c : u.compare) add(c, rows.originalCell(row, c));
}

}  // namespace vandra::engine
