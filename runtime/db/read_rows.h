#pragma once
// Small reads that want every row of a query at once, as its columns' texts
// (a sale with its lines, the operators): through the transaction's cached
// statement, so a read asked again is not prepared again.
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/transaction.h"

namespace vandra {

using Rows = std::vector<std::vector<std::optional<std::string>>>;

DbStatus readRows(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types,
                  const std::vector<Value>& params, Rows& rows);

}  // namespace vandra
