#pragma once
// Keeps the shop's data from the other accounts of the computer: the SQLite
// database holds every cost price, so its file is readable by its owner only
// (0600), and so is the folder made for it (0700). The driver creates a
// missing database file at connect with the usual rights; right after the
// connect the program narrows them:
// - a database without tables, which the program is about to fill: the
//   file and its -wal/-shm/-journal, and its folder when that folder holds
//   nothing but this database's files (a folder made for it);
// - an existing database in such a folder of its own (its backups folder
//   beside it included) (the layout the
//   launcher makes, installs from before this rule): the same.
// A database beside other files (a home folder, a shared folder) keeps the
// rights its owner gave it, and so does its folder. Only files and folders
// of the program's own account are changed. Nothing on Windows, whose files
// are private to their account by the folders they live in.
#include <string>

namespace vandra {

// The folder beside the database where its backups go by default; a folder
// holding the database, its companions and this is still one of its own.
inline constexpr const char* kBackupsFolderName = "backups";

// Narrows the rights of the database file `path` and its folder as above;
// `empty` says the database has no tables yet.
void keepDatabasePrivate(const std::string& path, bool empty);

}  // namespace vandra
