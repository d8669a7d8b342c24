#pragma once
// The files of a backups folder. A finished backup is named after the moment
// it was taken, `vandra-YYYYMMDD-HHMMSS.db`; while it is written and checked
// it has a hidden temporary name (`.vandra-backup-…`), so a backup killed or
// failed halfway never stands under a finished name. Leftover temporary
// files (with the -journal, -wal and -shm SQLite may leave beside them) are
// removed at the next backup. Nothing here opens a database file: names are
// listed, renamed and removed, and folders synced.
#include <optional>
#include <string>
#include <vector>

#include "runtime/values/datetime.h"

namespace vandra::backup {

// One finished backup in a folder.
struct BackupFile {
    std::string path;
    DateTime taken;
};

// The finished name of a backup taken at `taken`, and the moment a name
// stands for (nothing when it is no backup's name).
std::string finishedName(const DateTime& taken);
std::optional<DateTime> takenAt(const std::string& fileName);

// A fresh temporary name in `folder` for a backup being written.
std::string temporaryPath(const std::string& folder);
// Removes what killed or failed backups left in `folder`.
void removeLeftovers(const std::string& folder);

// The finished backups in `folder`, oldest first.
std::vector<BackupFile> listBackups(const std::string& folder);

// Why a folder cannot take a backup now, or nothing when it can.
enum class FolderFault { Missing, NotWritable, Full };
std::optional<FolderFault> folderFault(const std::string& folder, unsigned long long bytesNeeded = 0);

// Makes a renaming within `folder` durable.
bool syncFolder(const std::string& folder);

// The folder part of a path ("/a/b.db" gives "/a").
std::string folderOf(const std::string& path);

}  // namespace vandra::backup
