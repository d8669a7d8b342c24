// The files each guarded connection holds, found through the connection
// itself and compared by device and inode, so that a file renamed over the
// database's name or created afresh after a deletion is told apart from the
// one the connection wrote into. On Linux the lock itself is looked for too,
// which shows its loss before another program has done any harm.
#include "runtime/db/file_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "runtime/db/file_modes.h"
#include "runtime/db/transaction.h"

namespace vandra {
namespace {

struct FileId {
    unsigned long long device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
};

// What a path names now, or nothing when it names no file. Windows keeps an
// open file from being deleted or renamed over and has no inodes: unguarded.
std::optional<FileId> idOf(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
#endif
}

// True when /proc/locks shows a POSIX lock of this process on the file's
// inode. Only the inode is compared: some file systems report another device
// number there than stat() does.
bool processLocks(const FileId& file) {
#ifdef __linux__
    std::ifstream locks("/proc/locks");
    const std::string self = std::to_string(::getpid());
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, strength, access, owner, where;
        fields >> number >> kind;
        if (kind == "->") continue;  // a request still waiting, not a lock held
        fields >> strength >> access >> owner >> where;
        if (kind != "POSIX" || owner != self) continue;
        const std::string inode = where.substr(where.find_last_of(':') + 1);
        if (inode == std::to_string(file.inode)) return true;
    }
#else
    (void)file;
#endif
    return false;
}

struct GuardedFiles {
    SQLHDBC connection = SQL_NULL_HDBC;
    std::string path;
    FileId database;
    bool walMode = false;
    std::optional<FileId> log;  // the write-ahead log the connection holds, once it holds one
    // In WAL mode an idle connection keeps a shared lock on the database file;
    // true when that lock could be seen at connect, so its loss can be seen later.
    bool lockSeen = false;
    std::optional<FileFault> refusal;
};

std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

std::map<const Transaction*, GuardedFiles>& registry() {
    static std::map<const Transaction*, GuardedFiles> guarded;
    return guarded;
}

// The guarded files of tx's current connection, or nullptr.
GuardedFiles* guardOf(const Transaction& tx) {
    auto it = registry().find(&tx);
    return it != registry().end() && it->second.connection == tx.handle() && tx.connected() ? &it->second
                                                                                             : nullptr;
}

// The main database's file and journal mode, read through the connection; the
// count reads the schema, so that in WAL mode the connection opens its log.
// `empty` tells whether the database has no tables yet.
std::optional<GuardedFiles> filesOf(Transaction& tx, bool& empty) {
    auto st = tx.prepare(
        "SELECT (SELECT file FROM pragma_database_list WHERE name = 'main'), "
        "(SELECT journal_mode FROM pragma_journal_mode), (SELECT COUNT(*) FROM sqlite_master)");
    if (st->execute() != 0 || !st->fetch()) return std::nullopt;
    GuardedFiles files;
    files.connection = tx.handle();
    files.path = st->text(1).value_or("");
    files.walMode = st->text(2).value_or("") == "wal";
    empty = st->text(3).value_or("0") == "0";
    st->closeCursor();
    if (files.path.empty()) return std::nullopt;  // a database in memory has no files to lose
    const auto database = idOf(files.path);
    if (!database) return std::nullopt;
    files.database = *database;
    if (files.walMode) files.log = idOf(files.path + "-wal");
    return files;
}

std::optional<FileFault> refusalFor(GuardedFiles& files) {
    if (idOf(files.path) != files.database) return FileFault{FileFault::Kind::DatabaseMoved, {}};
    if (!files.walMode) return std::nullopt;
    const std::string logPath = files.path + "-wal";
    const auto log = idOf(logPath);
    if (!files.log) {
        files.log = log;  // the connection had not opened its log yet at connect
        return std::nullopt;
    }
    if (log != files.log) return FileFault{FileFault::Kind::LogReplaced, logPath.substr(logPath.find_last_of('/') + 1)};
    // Something in this process opened and closed the database file: another
    // program may now write beside us or delete the log.
    if (files.lockSeen && !processLocks(files.database)) return FileFault{FileFault::Kind::LockLost, {}};
    return std::nullopt;
}

}  // namespace

void rememberDatabaseFiles(Transaction& tx) {
    if (!tx.dialect().databaseIsLocalFile()) return;
    bool empty = false;
    std::optional<GuardedFiles> files = filesOf(tx, empty);
    if (!tx.hasPendingWrites()) tx.end(true);  // ends the read that found the files
    if (files) keepDatabasePrivate(files->path, empty);
    if (files && files->walMode) files->lockSeen = processLocks(files->database);  // as idle, as before a save
    std::lock_guard hold(registryLock());
    if (files)
        registry()[&tx] = std::move(*files);
    else
        registry().erase(&tx);
}

std::optional<FileFault> databaseFilesReplaced(Transaction& tx) {
    std::lock_guard hold(registryLock());
    GuardedFiles* files = guardOf(tx);
    if (!files) return std::nullopt;
    if (!files->refusal) files->refusal = refusalFor(*files);
    return files->refusal;
}

bool isDatabaseFile(const Transaction& tx, const std::string& path) {
    const auto chosen = idOf(path);
    if (!chosen) return false;
    std::lock_guard hold(registryLock());
    const GuardedFiles* files = guardOf(tx);
    if (!files) return false;
    if (*chosen == files->database || chosen == files->log) return true;
    for (const char* companion : {"-wal", "-shm", "-journal"})
        if (idOf(files->path + companion) == chosen) return true;
    return false;
}

}  // namespace vandra
