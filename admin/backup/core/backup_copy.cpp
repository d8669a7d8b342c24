/*
 * Makes one backup of a local SQLite database in stages: copySnapshot counts rows and copies into
 * a temporary name within one read transaction, checkCopy reopens that copy and compares its
 * soundness and counts, and only then is it renamed and the folder synced. Each failure removes
 * the file with its companions and returns the fault; after a success, copies outside the
 * retention rule are deleted.
 */
#include "admin/backup/core/backup_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "admin/backup/core/sqlite_file.h"

namespace fs = std::filesystem;

namespace vandra::backup {
namespace {

BackupOutcome failed(BackupFault fault, std::string detail) {
    BackupOutcome outcome;
    outcome.fault = fault;
    outcome.detail = std::move(detail);
    return outcome;
}

BackupFault faultOf(FolderFault f) {
    switch (f) {
    case FolderFault::Missing: return BackupFault::FolderMissing;
    case FolderFault::NotWritable: return BackupFault::FolderNotWritable;
    case FolderFault::Full: return BackupFault::FolderFull;
    }
    return BackupFault::Copy;
}

void removeCopy(const std::string& path) {
    std::error_code ignored;
    // SQLite's companion files go too; errors are ignored because any of them may not exist.
    for (const char* companion : {"", "-journal", "-wal", "-shm"}) fs::remove(path + companion, ignored);
}

// The source's counts and the copy itself, in one read transaction.
BackupOutcome copySnapshot(const BackupRequest& request, const std::string& temporary,
                           unsigned long long& bytes) {
    Transaction source;
    std::string error;
    // The copy extension is loaded through the connect string, so the copy runs inside the
    // driver's own SQLite.
    if (!connectTo(source, request.connectString + ";LoadExt=" + copyExtensionPath(), error))
        return failed(BackupFault::Connect, error);
    if (!source.dialect().databaseIsLocalFile()) return failed(BackupFault::NotALocalFile, {});
    std::string path;
    if (!databaseFile(source, path, bytes)) return failed(BackupFault::Connect, source.sqlerrtext());
    source.end(false);
    // The folder check is given the database's size in bytes, read above before that short read
    // was ended.
    if (const auto fault = folderFault(request.folder, bytes)) return failed(faultOf(*fault), request.folder);
    removeLeftovers(request.folder);

    BackupOutcome outcome;
    // Both reads below belong to the one read transaction the first begins.
    if (!countRows(source, outcome.counts) || !copyInto(source, temporary)) {
        const std::string why = source.sqlerrtext();
        source.end(false);
        removeCopy(temporary);
        // A failure is put down to a full folder only when the folder now reports Full; otherwise
        // it is a copy fault with the driver's text.
        if (folderFault(request.folder, bytes) == FolderFault::Full) return failed(BackupFault::FolderFull, why);
        return failed(BackupFault::Copy, why);
    }
    source.end(false);
    return outcome;
}

// The copy is sound and holds what the source held when it was taken.
BackupOutcome checkCopy(const BackupRequest& request, const std::string& temporary,
                        const std::vector<TableCount>& expected) {
    Transaction copy;
    std::string error;
    if (!connectTo(copy, connectStringFor(request.connectString, temporary), error))
        return failed(BackupFault::Check, error);
    if (!soundDatabase(copy, error)) return failed(BackupFault::Check, error);
    std::vector<TableCount> found;
    if (!countRows(copy, found)) return failed(BackupFault::Check, copy.sqlerrtext());
    // Whole vectors are compared, so a table missing on either side also fails the check.
    if (found != expected) return failed(BackupFault::Check, "row counts differ from the database's");
    return {};
}

// A name not taken yet: two backups within one second get successive seconds.
std::string finishedPath(const std::string& folder, DateTime taken) {
    for (int tries = 0; tries < 60; ++tries) {
        const std::string path = folder + "/" + finishedName(taken);
        if (!fs::exists(path)) return path;
        // From 10:00:58 the names tried are :58, :59 and then :59 again, since the second is held
        // at 59 rather than carried into the minute.
        if (++taken.time.second == 60) taken.time.second = 59;  // the minute's end: keep the last second
    }
    return folder + "/" + finishedName(taken);
}

}  // namespace

std::string copyExtensionPath() {
    std::error_code ec;
    // Looked for beside the running executable through the /proc/self/exe link; failing that, the
    // path fixed at build time is used.
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "libvandra_sqlite_copy.so";
    if (!ec && fs::exists(beside, ec)) return beside.string();
    return VANDRA_COPY_EXTENSION_BUILT;
}

std::string connectStringFor(const std::string& connectString, const std::string& path) {
    std::string kept;
    size_t start = 0;
    // Using <= visits a last part with no trailing ';'; keys compare case-insensitively and empty
    // parts drop. E.g. "Driver=X;Database=a.db;LoadExt=e" gives "Driver=X;Database=" plus the
    // path.
    while (start <= connectString.size()) {
        size_t end = connectString.find(';', start);
        if (end == std::string::npos) end = connectString.size();
        const std::string part = connectString.substr(start, end - start);
        std::string key = part.substr(0, part.find('='));
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!part.empty() && key != "database" && key != "loadext") kept += part + ";";
        start = end + 1;
    }
    return kept + "Database=" + path;
}

bool backedUpOn(const std::string& folder, const DateTime& now) {
    for (const BackupFile& file : listBackups(folder))
        if (file.taken.date == now.date) return true;
    return false;
}

BackupOutcome makeBackup(const BackupRequest& request) {
    const std::string temporary = temporaryPath(request.folder);
    unsigned long long bytes = 0;
    BackupOutcome outcome = copySnapshot(request, temporary, bytes);
    if (!outcome.ok()) return outcome;
    // The copy holds every cost price: its owner's alone, before it has a name.
    ::chmod(temporary.c_str(), S_IRUSR | S_IWUSR);
    if (BackupOutcome checked = checkCopy(request, temporary, outcome.counts); !checked.ok()) {
        removeCopy(temporary);
        return checked;
    }
    outcome.path = finishedPath(request.folder, request.now);
    if (::rename(temporary.c_str(), outcome.path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        removeCopy(temporary);
        return failed(BackupFault::Rename, why);
    }
    if (!syncFolder(request.folder)) {  // a name that might not outlast a power cut is no backup
        const std::string why = std::strerror(errno);
        // The renamed file itself is removed, since the failure came after the rename.
        removeCopy(outcome.path);
        return failed(BackupFault::Rename, why);
    }
    // Old copies go only once the new one is durable; one that cannot be removed is left out of
    // removed.
    for (const BackupFile& old : outsideRetention(listBackups(request.folder), request.keep)) {
        std::error_code ignored;
        if (fs::remove(old.path, ignored)) outcome.removed.push_back(old.path);
    }
    // Synced again only when something was removed, and the result is not checked.
    if (!outcome.removed.empty()) syncFolder(request.folder);
    return outcome;
}

}  // namespace vandra::backup
