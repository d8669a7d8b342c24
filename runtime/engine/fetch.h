#pragma once
// Reads the result of a definition's query into encoded rows.
#include <string_view>
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/engine/definition.h"
#include "runtime/engine/progress.h"
#include "runtime/engine/query.h"
#include "runtime/engine/rowstore.h"

namespace vandra::engine {

// Adds a value read as text to the row, converted to the column's type. A
// value the database holds that does not convert (SQLite keeps anything)
// reads as null.
void addFetched(RowEncoder& e, ColumnType type, std::string_view text);

// Runs the definition's SELECT with the given arguments and reads every row.
// Returns the number of rows, or -1 with the driver's text in the transaction.
long fetchRows(Transaction& tx, const Definition& def, const std::vector<Value>& arguments,
               RowBatch& out, const WorkProgress& progress = {});

// Runs `query` and reads every row as the definition's columns.
long fetchQuery(Transaction& tx, const Definition& def, const Query& query, RowBatch& out,
                const WorkProgress& progress = {});

}  // namespace vandra::engine
