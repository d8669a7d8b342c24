#pragma once
// Putting a backup in the place of the live database, through one path: the
// current database is first backed up itself; the chosen copy is copied
// beside the live file under a temporary name and checked; then the live
// connection is closed, the file is held against every other process (or
// the restore refused when another process has it open), its -wal, -shm and
// -journal removed (they belong to the database being replaced and must
// never be read with the new one), the copy renamed over it and the folder
// synced; and the live connection opens the new file afresh, which is how
// the database-file guard comes to accept it.
//
// Whether another process has the database open is looked at once the live
// connection is closed, when this process holds no descriptor of the file
// (so opening one for the check drops no lock of ours): a write lock on the
// bytes SQLite locks, which every connection in WAL mode holds a shared lock
// on while it is open, and (on Linux) the descriptors of the other processes
// of /proc, which also show a connection in rollback mode that is idle. The
// write lock is held until the new file is in place, so no SQLite
// connection elsewhere starts on the file while it is replaced.
#include <optional>
#include <string>

#include "admin/backup/core/backup_copy.h"
#include "runtime/db/transaction.h"

namespace vandra::backup {

// What a backup holds, for choosing one.
struct BackupContents {
    long long pendants = 0, inlaid = 0;  // items in gj and xql
    long long unsold = 0;                // of them, unsold
    std::optional<long long> sales;      // sales (xsd), where the backup has that table
};

// Reads a backup through the driver; false, the driver's words in `error`.
bool readContents(const std::string& connectString, const std::string& backupPath, BackupContents& contents,
                  std::string& error);

enum class RestoreFault {
    None,
    SafetyCopy,  // the current database could not be backed up first (`safety` says why)
    Copy,        // the chosen backup could not be copied beside the database
    Check,       // that copy is not sound
    InUse,       // another process has the database open
    Replace,     // the file could not be replaced
    Reconnect,   // replaced, but the connection could not be opened again
};

struct RestoreOutcome {
    RestoreFault fault = RestoreFault::None;
    std::string detail;
    BackupOutcome safety;  // the backup of the database as it was
    bool ok() const { return fault == RestoreFault::None; }
};

// Restores `backupPath` over the database `live` is connected to. `live`
// is disconnected and connected again (on every outcome but a failed first
// backup, where it stays as it was). The caller makes sure no other
// connection of this process is open on the database.
RestoreOutcome restoreBackup(Transaction& live, const std::string& backupPath, const BackupRequest& safetyCopy);

}  // namespace vandra::backup
