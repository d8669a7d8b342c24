#pragma once
// Keeps a SQLite connection from writing into files nobody else sees.
// POSIX locks belong to the process and the file, not to a descriptor: when
// anything in the process opens and closes the database or its -wal/-shm,
// SQLite's locks are gone, and the next program that opens and closes the
// database checkpoints and deletes the write-ahead log this connection still
// writes into; what is saved from then on is seen by no one and, at exit,
// copied over newer pages. So at connect the guard remembers which database
// file and log the connection holds (device and inode), and before a unit of
// work that writes it looks again: a database file moved, removed or replaced,
// a log removed or replaced, or (where /proc/locks shows it) the process's
// lock on the database file gone, stops the saving; the windows tell the
// operator why. PostgreSQL connections are not guarded.
#include <optional>
#include <string>

namespace vandra {

class Transaction;

// Remembers the files behind tx's fresh connection (SQLite only), and keeps
// them from other accounts (file_modes.h). It runs one read and ends it, so
// it belongs right after the connect.
void rememberDatabaseFiles(Transaction& tx);

// Why the files behind a guarded connection can no longer be written safely.
struct FileFault {
    enum class Kind { DatabaseMoved, LogReplaced, LockLost } kind;
    std::string log;  // the log's file name, for LogReplaced
};

// The fault when the database file or its write-ahead log is no longer the
// one tx's connection writes into; nothing when both are intact or the
// connection is not guarded. A connection once refused stays refused.
std::optional<FileFault> databaseFilesReplaced(Transaction& tx);

// True when `path` names the database of tx or one of its companion files
// (-wal, -shm, -journal): the program must never open those itself.
bool isDatabaseFile(const Transaction& tx, const std::string& path);

}  // namespace vandra
