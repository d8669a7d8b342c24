#pragma once
// Operators in the database (table czy). An operator is never deleted, since
// the audit trail names them: one who leaves is disabled. The password hash
// is read only to check a password and written only through setPasswordHash.
// Callers run each call in a unit of work of their own.
#include <string>
#include <vector>

#include "admin/session.h"
#include "runtime/db/transaction.h"

namespace vandra::admin {

// How many operators are defined, disabled ones included.
DbStatus countOperators(Transaction& tx, long& count);
DbStatus listOperators(Transaction& tx, std::vector<Operator>& out);
DbStatus findOperator(Transaction& tx, const std::string& gh, Operator& op, std::string& hash, bool& found);
// A duplicate staff number fails with the driver's error.
DbStatus addOperator(Transaction& tx, const Operator& op, const std::string& hash);
// Name, role and whether disabled.
DbStatus updateOperator(Transaction& tx, const Operator& op);
DbStatus setPasswordHash(Transaction& tx, const std::string& gh, const std::string& hash);
// Owners who may still sign in.
DbStatus countActiveOwners(Transaction& tx, long& count);

}  // namespace vandra::admin
