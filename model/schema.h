#pragma once
// Creates the tables that do not exist yet on a connected transaction, in one
// committed unit of work; existing tables are left as they are. Copies of the
// program started together on an empty database may race to create them: a
// failed attempt is rolled back and tried again, skipping what the other
// copy made meanwhile.
#include <string>

#include "runtime/db/transaction.h"
#include "model/tables.h"

namespace vandra::model {

// CREATE TABLE in the dialect's column types.
std::string createTableSql(const Table& t, const Dialect& dialect);
// Returns 0 on success; otherwise -1 with the driver's text in tx.
int createMissingTables(Transaction& tx);

}  // namespace vandra::model
