#pragma once
// One backup of the embedded SQLite database, taken while the program's
// windows and other programs go on writing. On a connection of its own the
// copy counts the rows of every table and copies the database with SQLite's
// backup API (sqlite_copy.cpp), both in one read transaction, so the counts
// are those of the snapshot copied. The copy is written under a temporary
// name, checked (PRAGMA integrity_check, and every table's count against the
// source's) on a connection to the copy, made readable by its owner only,
// renamed to its finished name and the folder synced; only then are the
// copies outside what the folder keeps (retention.h) removed. A backup that
// fails leaves no file behind and touches no earlier copy.
//
// Everything here runs without Qt, on its own connections: a worker thread
// may run it while the shared connection goes on serving the windows.
#include <string>
#include <vector>

#include "admin/backup/core/backup_files.h"
#include "admin/backup/core/retention.h"

namespace vandra::backup {

struct BackupRequest {
    std::string connectString;  // the database to copy ("DSN=ormul;…"), as the program connects
    std::string folder;         // where the copy goes
    DateTime now;               // names the copy and decides what is kept
    Retention keep;
};

struct TableCount {
    std::string table;
    long long rows = 0;
    bool operator==(const TableCount&) const = default;
};

enum class BackupFault {
    None,
    NotALocalFile,  // a database server: backed up on the server
    Connect,        // the database could not be opened
    FolderMissing,
    FolderNotWritable,
    FolderFull,
    Copy,           // the copy failed (the driver's words in `detail`)
    Check,          // the copy is not sound or does not hold what the source held
    Rename,
};

struct BackupOutcome {
    BackupFault fault = BackupFault::None;
    std::string detail;            // the driver's or the system's words
    std::string path;              // the finished copy
    std::vector<TableCount> counts;
    std::vector<std::string> removed;  // older copies no longer kept
    bool ok() const { return fault == BackupFault::None; }
};

BackupOutcome makeBackup(const BackupRequest& request);

// True when `folder` holds a finished copy taken on the day of `now`.
bool backedUpOn(const std::string& folder, const DateTime& now);

// The SQLite extension the copy runs through: beside the program when
// installed, else where the build put it.
std::string copyExtensionPath();

// `connectString` naming the SQLite file `path` instead of the data
// source's database (the data source's other settings stay).
std::string connectStringFor(const std::string& connectString, const std::string& path);

}  // namespace vandra::backup
