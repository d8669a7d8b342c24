/*
 * Narrows a database file, its -wal, -shm and -journal companions and, where fitting, its folder
 * to owner-only rights on POSIX systems; on Windows nothing changes. keepDatabasePrivate splits
 * the path at its last slash, asks folderOfItsOwn whether the folder holds only this database's
 * files and the backups folder, and passes each path to ownerOnly.
 */
#include "runtime/db/file_modes.h"

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vandra {
namespace {

#ifndef _WIN32
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// Takes the group's and others' rights from a file or folder of ours.
void ownerOnly(const std::string& path) {
    struct stat st {};
    // lstat judges a symbolic link itself rather than what it points to, and files of another
    // account are left as they are.
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return;
    // Keeps only the owner's bits, so 0664 becomes 0600 and 0775 becomes 0700.
    if ((st.st_mode & 077) != 0) ::chmod(path.c_str(), st.st_mode & 0700);
}

// True when the folder is ours and holds nothing but the database's files.
bool folderOfItsOwn(const std::string& folder, const std::string& name) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || st.st_uid != ::geteuid() || !S_ISDIR(st.st_mode)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    bool own = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string seen = entry->d_name;
        // Dot entries, the database itself and the backups folder never make the folder shared.
        if (seen == "." || seen == ".." || seen == name || seen == kBackupsFolderName) continue;
        bool companion = false;
        for (const char* suffix : kCompanions) companion = companion || seen == name + suffix;
        if (!companion) {
            own = false;
            break;
        }
    }
    ::closedir(dir);
    return own;
}
#endif

}  // namespace

void keepDatabasePrivate(const std::string& path, bool empty) {
#ifdef _WIN32
    (void)path;
    (void)empty;
#else
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return;  // the driver reports the full path
    // A database at the root, such as /shop.db, gives the folder "/" and the name shop.db.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const bool ownFolder = folderOfItsOwn(folder, path.substr(slash + 1));
    // A database with tables beside foreign files keeps its rights; an empty one is always
    // narrowed, and its folder only when that folder is its own.
    if (!empty && !ownFolder) return;
    ownerOnly(path);
    for (const char* suffix : kCompanions) ownerOnly(path + suffix);
    if (ownFolder) ownerOnly(folder);
#endif
}

}  // namespace vandra
