#pragma once
// The ten tables of the database: columns in their stored order, with type
// and GBK width, and the key columns.
#include <string>
#include <vector>

#include "runtime/values/value.h"

namespace vandra::model {

struct TableColumn {
    std::string name;
    ColumnType type;
    int width = 0;         // GBK bytes for text; 0 otherwise
    bool number = false;   // xql.jg: NUMERIC(15,2) rather than the decimal type
};

struct Table {
    std::string name;
    std::vector<TableColumn> columns;
    std::vector<std::string> key;
    bool indexJyrq = false;
    std::vector<std::string> indexed;  // further columns with an index of their own

    const TableColumn* column(const std::string& name) const;
};

const std::vector<Table>& tables();
// The program's own tables beyond the ten (settings, stock-takes): created
// like the others, never altered or dropped once there.
const std::vector<Table>& ownTables();
// A table of either list by name.
const Table& table(const std::string& name);

// An index made whenever it is missing, on a table an earlier version made
// too (an index changes no table): on the columns `leading` as stored, then
// on `column` compared without regard to the case of A-Z, so a certificate
// number typed in either case is found by one index lookup.
struct CaseBlindIndex {
    std::string name, table;
    std::vector<std::string> leading;
    std::string column;
};
const std::vector<CaseBlindIndex>& caseBlindIndexes();

// The date an item's age in stock counts from, in gj and xql: its purchase
// date, or where it has none its inspection date.
inline constexpr const char* kStockedSince = "COALESCE(jhsj, jyrq)";

// Decimal columns are NUMERIC(15,4); xql.jg is NUMERIC(15,2).
constexpr int kDecimalPrecision = 15;
constexpr int kDecimalScale = 4;
constexpr int kNumberScale = 2;
inline int scaleOf(const TableColumn& c) { return c.number ? kNumberScale : kDecimalScale; }

}  // namespace vandra::model
