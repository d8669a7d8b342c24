#pragma once
// Where the backups of the database go: the folder the owner chose (kept in
// the settings table, so it outlasts a run), or `backups` beside the
// database file. Read through the shared connection under a claim.
#include <QString>
#include <string>

class QWidget;

namespace vandra::admin {

struct BackupPlace {
    std::string connectString;  // the database, as the program connects to it
    std::string folder;
    bool chosen = false;        // the owner chose the folder (else the default)
    bool localFile = false;     // a SQLite file the program can copy
};

// Reads the place; false when the database could not be read (told already).
bool readBackupPlace(QWidget* window, BackupPlace& place);
// Stores `folder` as the backups folder (empty: back to the default).
bool storeBackupFolder(QWidget* window, const QString& folder);
// Makes the default folder when it is missing (readable by its owner only);
// a folder the owner chose is never made: a stick not plugged in is reported.
void prepareFolder(const BackupPlace& place);

}  // namespace vandra::admin
