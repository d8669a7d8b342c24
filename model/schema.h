#pragma once
// Creates the tables that do not exist yet on a connected transaction, in one
// committed transaction; existing tables are left as they are.
#include <string>

#include "db/transaction.h"
#include "model/tables.h"

namespace vandra::model {

std::string createTableSql(const Table& t, bool postgres);
bool tableExists(Transaction& tx, const std::string& name);
// Returns 0 on success; on failure rolls back and leaves the driver's text in tx.
int createMissingTables(Transaction& tx);

}  // namespace vandra::model
