/*
 * Puts a chosen backup in the place of the live SQLite database, and reads what a backup holds for
 * choosing one. restoreBackup asks the live connection for its file and ends its transaction,
 * takes a safety backup with makeBackup, and has stageCopy copy the chosen backup beside the live
 * file under a temporary name and check it on a connection of its own. Only when staging works is
 * the live connection closed; replaceFile then holds the file and renames the copy over it, and
 * the live connection opens again. readContents opens a backup on its own connection and counts
 * its items.
 */
#include "admin/backup/core/restore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "admin/backup/core/file_hold.h"
#include "admin/backup/core/sqlite_file.h"
#include "model/sale_state.h"

namespace fs = std::filesystem;

namespace vandra::backup {
namespace {

RestoreOutcome failed(RestoreFault fault, std::string detail) {
    RestoreOutcome outcome;
    outcome.fault = fault;
    outcome.detail = std::move(detail);
    return outcome;
}

// The name is bound, not spliced in; value_or(0) makes a failed query read as no such table.
bool hasTable(Transaction& tx, const std::string& table) {
    return oneNumber(tx, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {ColumnType::Text},
                     {Value(table)})
               .value_or(0) > 0;
}

std::optional<long long> unsoldIn(Transaction& tx, const std::string& table) {
    // The table name is spliced into the SQL because it cannot be bound; the condition's own
    // values are bound.
    const BoundCondition unsold = model::unsoldCondition(table);
    return oneNumber(tx, "SELECT COUNT(*) FROM " + table + " WHERE " + unsold.sql, unsold.types, unsold.params);
}

void removeFile(const std::string& path) {
    std::error_code ignored;
    // The empty companion removes the file itself; errors are ignored, so absent companions are no
    // failure.
    for (const char* companion : {"", "-journal", "-wal", "-shm"}) fs::remove(path + companion, ignored);
}

// The chosen backup, copied beside the live database and checked.
RestoreOutcome stageCopy(const std::string& connectString, const std::string& backupPath, const std::string& staged) {
    {
        // This connection lives in an inner scope, so it is closed before the staged copy is
        // opened and checked.
        Transaction backup;
        std::string error;
        // LoadExt makes the connection load the extension that provides vandra_copy_to, which
        // copyInto calls.
        const std::string cs = connectStringFor(connectString, backupPath) + ";LoadExt=" + copyExtensionPath();
        if (!connectTo(backup, cs, error)) return failed(RestoreFault::Copy, error);
        if (!copyInto(backup, staged)) {
            // The driver's words are taken before the staged file is removed.
            const std::string why = backup.sqlerrtext();
            removeFile(staged);
            return failed(RestoreFault::Copy, why);
        }
    }
    Transaction copy;
    std::string error;
    // A copy that cannot be opened and one that integrity_check faults both give Check; the
    // connection is closed before the file is removed.
    if (!connectTo(copy, connectStringFor(connectString, staged), error) || !soundDatabase(copy, error)) {
        copy.disconnect();
        removeFile(staged);
        return failed(RestoreFault::Check, error);
    }
    // A default outcome has fault None, so it is ok.
    return {};
}

// With the live connection closed: the staged copy in the database's place.
RestoreOutcome replaceFile(const std::string& database, const std::string& staged) {
    // The hold is a local, so its lock lasts until the function returns, past the rename.
    FileHold hold(database);
    if (!hold.held() || openElsewhere(database)) return failed(RestoreFault::InUse, {});
    // The new file takes the rights the database had.
    struct stat st {};
    // Only the permission bits are taken over; if either stat or chmod fails, the staged copy
    // keeps its own rights.
    if (::stat(database.c_str(), &st) == 0) ::chmod(staged.c_str(), st.st_mode & 07777);
    // The old log goes first: read with the new file it would corrupt it.
    std::error_code ec;
    // fs::remove on an absent companion sets no error, so only a real failure stops the restore.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        fs::remove(database + companion, ec);
        if (ec) return failed(RestoreFault::Replace, ec.message());
    }
    // The staged copy is in the same folder, so rename replaces the database in one step.
    if (::rename(staged.c_str(), database.c_str()) != 0) return failed(RestoreFault::Replace, std::strerror(errno));
    syncFolder(folderOf(database));
    return {};
}

}  // namespace

bool readContents(const std::string& connectString, const std::string& backupPath, BackupContents& contents,
                  std::string& error) {
    Transaction tx;
    // No extension is loaded here: the backup is only read.
    if (!connectTo(tx, connectStringFor(connectString, backupPath), error)) return false;
    const auto pendants = oneNumber(tx, "SELECT COUNT(*) FROM gj");
    const auto inlaid = oneNumber(tx, "SELECT COUNT(*) FROM xql");
    const auto unsoldPendants = unsoldIn(tx, "gj"), unsoldInlaid = unsoldIn(tx, "xql");
    if (!pendants || !inlaid || !unsoldPendants || !unsoldInlaid) {
        error = tx.sqlerrtext();
        return false;
    }
    // Unsold is summed over both tables; sales stays empty unless the next line finds its table.
    contents = {*pendants, *inlaid, *unsoldPendants + *unsoldInlaid, std::nullopt};
    // A failing count leaves sales empty.
    if (hasTable(tx, "xsd")) contents.sales = oneNumber(tx, "SELECT COUNT(*) FROM xsd");
    tx.end(false);
    return true;
}

RestoreOutcome restoreBackup(Transaction& live, const std::string& backupPath, const BackupRequest& safetyCopy) {
    std::string database;
    unsigned long long bytes = 0;
    if (!databaseFile(live, database, bytes)) return failed(RestoreFault::Copy, live.sqlerrtext());
    // The live transaction is ended before makeBackup copies the database on connections of its
    // own.
    live.end(false);
    RestoreOutcome outcome;
    // If the safety copy fails, nothing has changed yet and live is still connected.
    outcome.safety = makeBackup(safetyCopy);
    if (!outcome.safety.ok()) {
        outcome.fault = RestoreFault::SafetyCopy;
        return outcome;
    }
    const std::string staged = temporaryPath(folderOf(database));
    RestoreOutcome step = stageCopy(safetyCopy.connectString, backupPath, staged);
    if (step.ok()) {
        live.disconnect();
        step = replaceFile(database, staged);
        // On success the staged name no longer exists; on failure the staged copy and its
        // companions are removed.
        if (!step.ok()) removeFile(staged);
        // Reconnection is tried on every outcome, but Reconnect is reported only when the file was
        // replaced, so an InUse or Replace fault is not hidden.
        if (live.connect() != 0 && step.ok()) step = failed(RestoreFault::Reconnect, live.sqlerrtext());
    }
    // Whatever step decided the outcome, it carries the safety copy's outcome.
    step.safety = outcome.safety;
    return step;
}

}  // namespace vandra::backup
