#pragma once
// Reads the result of a definition's query into encoded rows.
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/engine/definition.h"
#include "runtime/engine/progress.h"
#include "runtime/engine/query.h"
#include "runtime/engine/rowstore.h"

namespace vandra::engine {

// Runs the definition's SELECT with the given arguments and reads every row.
// Returns the number of rows, or -1 with the driver's text in the transaction.
long fetchRows(Transaction& tx, const Definition& def, const std::vector<Value>& arguments,
               RowBatch& out, const WorkProgress& progress = {});

// Runs `query` and reads every row as the definition's columns.
long fetchQuery(Transaction& tx, const Definition& def, const Query& query, RowBatch& out,
                const WorkProgress& progress = {});

}  // namespace vandra::engine
