#pragma once
// Questions about the database's own structure, asked through the ODBC
// catalogue functions so they read the same on every database.
#include <string>

#include "runtime/db/transaction.h"

namespace vandra {

// Whether a table of that exact name exists (`exists` is set when the status is ok).
DbStatus tableExists(Transaction& tx, const std::string& name, bool& exists);

}  // namespace vandra
