#pragma once
// Reads the rows of several definitions without conditions (the code tables
// behind drop-down lists) in one query, where reading them one by one would
// cost a statement each.
#include <vector>

#include "runtime/db/transaction.h"
#include "runtime/engine/definition.h"
#include "runtime/engine/rowstore.h"

namespace vandra::engine {

// Fills out[i] with the rows of defs[i], each in the order its own query gives
// them. False, with the driver's text in the transaction, on an error; `out`
// then holds no rows.
bool fetchTogether(Transaction& tx, const std::vector<const Definition*>& defs, std::vector<RowBatch>& out);

}  // namespace vandra::engine
