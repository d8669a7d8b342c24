#pragma once
// Reading a SQLite database through the driver for the backups: its file,
// its size, its tables and their row counts, whether it is sound, and
// copying it with the backup extension. Each takes a connected transaction;
// failures come back as the driver's words.
#include <optional>
#include <string>
#include <vector>

#include "admin/backup/core/backup_copy.h"
#include "runtime/db/transaction.h"

namespace vandra::backup {

// Connects `tx` to `connectString` (autocommit off). False, the driver's words in `error`.
bool connectTo(Transaction& tx, const std::string& connectString, std::string& error);

// The main database's file and its size in bytes.
bool databaseFile(Transaction& tx, std::string& path, unsigned long long& bytes);

// Every table's row count (the database's own tables left out), in one
// read of the transaction `tx` is in.
bool countRows(Transaction& tx, std::vector<TableCount>& counts);

// Copies tx's database into the new file `target` from tx's current read
// transaction (the connection must have loaded the extension).
bool copyInto(Transaction& tx, const std::string& target);

// PRAGMA integrity_check says "ok".
bool soundDatabase(Transaction& tx, std::string& problem);

// One number a query gives (its first column of its first row).
std::optional<long long> oneNumber(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types = {},
                                   const std::vector<Value>& params = {});

}  // namespace vandra::backup
