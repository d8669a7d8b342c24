#pragma once
namespace vandra::bench {
// A backup of the database as the benchmark left it (SQLite only), beside
// the sqlite3 shell's ".backup" of the same file and the same check.
bool benchBackup(long rows);
}  // namespace vandra::bench
