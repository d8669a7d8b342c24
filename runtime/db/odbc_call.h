#pragma once
// The funnel every ODBC return code goes through: success (with or without
// information) is done, SQL_NO_DATA is "not found", anything else is a
// failure carrying the diagnostic records of the handle.
#include "runtime/db/odbc_api.h"

#include "runtime/db/db_error.h"

namespace vandra::odbc {

inline bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The outcome of a call on `handle` (of `handleType`) that returned `rc`.
DbStatus check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace vandra::odbc
