#pragma once
// The UPDATE statements of a save: which columns a row sets, which locate it
// (the retrieved key and the retrieved values of the changed columns, compared
// null-safe, as the dialect writes it), the statement for one row, the
// statement for a batch of rows where the dialect batches (the dialect writes
// it), and the parameters of a row in the order both statements take.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/db/dialect.h"
#include "runtime/engine/definition.h"
#include "runtime/engine/rowstore.h"

namespace vandra::engine {

struct UpdateColumns {
    std::vector<int> set;      // columns written
    std::vector<int> key;      // key columns, compared with their retrieved values
    std::vector<int> compare;  // changed non-key columns, compared with their retrieved values
    size_t paramsPerRow() const { return set.size() + key.size() + compare.size(); }
};

UpdateColumns updateColumns(const Definition& def, uint64_t changed);

// UPDATE table SET c = ? ... WHERE key = ? AND <c same as ?> ...
std::string rowUpdateSql(const Definition& def, const UpdateColumns& u, const Dialect& dialect);

// One UPDATE of `rows` rows, as Dialect::batchUpdate writes it: its result
// gives the numbers (from 1) of the rows it found. Only where the dialect
// batchesUpdates().
std::string batchUpdateSql(const Definition& def, const UpdateColumns& u, size_t rows, const Dialect& dialect);

// The parameters of one row: new values, retrieved key, retrieved compared values.
void appendUpdateParams(const Definition& def, const RowStore& rows, size_t row, const UpdateColumns& u,
                        std::vector<ColumnType>& types, std::vector<Value>& values);

}  // namespace vandra::engine
