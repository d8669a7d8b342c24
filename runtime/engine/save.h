#pragma once
// Writes the changed rows of a data view back to its table.
#include <string>

#include "runtime/db/transaction.h"
#include "runtime/engine/definition.h"
#include "runtime/engine/problem.h"
#include "runtime/engine/progress.h"
#include "runtime/engine/rowstore.h"

namespace vandra::engine {

// Checks every value to be written against its column (GBK width, decimal
// precision), then sends an UPDATE per modified row (located by the retrieved
// key and the retrieved values of the columns it changes; where the dialect batches, rows
// that keep their key share one statement per batch, which reports each row
// it found) and one INSERT per appended row; before them one DELETE per row of
// `deleted`, located by its retrieved key and every retrieved value. Stops at the first failure or at
// a row that matches nothing; `error` then says which row and why. Neither
// commits nor rolls back.
bool saveRows(Transaction& tx, const Definition& def, const RowStore& rows, Problem& error,
              const WorkProgress& progress = {}, const RowStore* deleted = nullptr);

}  // namespace vandra::engine
