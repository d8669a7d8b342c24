// The program's backup (copy through the driver with SQLite's backup API,
// integrity_check and row counts on the copy, rename, folder sync) beside
// the sqlite3 shell doing the same: ".backup" into a file, then
// "PRAGMA integrity_check" on it. A second line sets the whole backup beside
// the bare ".backup", to show what the check costs.
#include "bench/backup_bench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "admin/backup/core/backup_copy.h"
#include "admin/backup/core/sqlite_file.h"
#include "bench/measure.h"
#include "tests/support/testdb.h"

namespace fs = std::filesystem;

namespace vandra::bench {

bool benchBackup(long rows) {
    if (!test::dialect().databaseIsLocalFile()) return true;  // a server is backed up on the server
    std::string database;
    unsigned long long bytes = 0;
    backup::databaseFile(sqlca(), database, bytes);
    sqlca().end(false);
    const std::string folder = test::workDir() + "/bench-backups", shellCopy = test::workDir() + "/shell-copy.db";
    fs::remove_all(folder);
    fs::create_directories(folder);
    backup::BackupOutcome outcome;
    const double program = seconds([&] {
        outcome = backup::makeBackup({"DSN=ormul;UID=dba;PWD=73461", folder, DateTime::now(), {}});
    });
    if (!outcome.ok()) {
        std::fprintf(stderr, "backup failed: %s\n", outcome.detail.c_str());
        return false;
    }
    fs::remove(shellCopy);
    const std::string copy = "sqlite3 '" + database + "' \".backup '" + shellCopy + "'\"";
    const std::string check = "sqlite3 '" + shellCopy + "' 'PRAGMA integrity_check' >/dev/null";
    const double shellBackup = seconds([&] { (void)std::system(copy.c_str()); });
    const double shellCheck = seconds([&] { (void)std::system(check.c_str()); });
    fs::remove(shellCopy);
    report("backup", rows, program, shellBackup + shellCheck);
    std::printf("%-16s program %8.2f s   sqlite3 .backup alone %8.2f s   (%.1f MB)\n", "backup copy", program,
                shellBackup, bytes / 1e6);
    return true;
}

}  // namespace vandra::bench
