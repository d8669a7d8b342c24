// Names and folders of backups. A temporary name carries the process that
// writes it, so the clean-up at the next backup leaves alone a backup that
// another running copy of the program is writing at the same moment.
#include "admin/backup/core/backup_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace vandra::backup {
namespace {

const std::string kPrefix = "vandra-";
const std::string kSuffix = ".db";
const std::string kTemporaryPrefix = ".vandra-backup-";

// The process a temporary name was written by, or 0.
long writerOf(const std::string& name) {
    // Only temporary names carry a writer; atol reads the digits up to the first non-digit, so
    // ".vandra-backup-4312-7.db" and its "-journal" both give 4312.
    if (name.rfind(kTemporaryPrefix, 0) != 0) return 0;
    return std::atol(name.c_str() + kTemporaryPrefix.size());
}

// The process counts as alive when it is this one, when kill with signal 0 finds it, or when it
// exists but belongs to another user (EPERM); errno is read only after kill failed.
bool stillWriting(long pid) { return pid > 0 && (pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

std::string finishedName(const DateTime& t) {
    char name[64];
    // Every field is zero-padded, so takenAt can read each one back at a fixed place.
    std::snprintf(name, sizeof name, "vandra-%04d%02d%02d-%02d%02d%02d.db", t.date.year, t.date.month, t.date.day,
                  t.time.hour, t.time.minute, t.time.second);
    return name;
}

std::optional<DateTime> takenAt(const std::string& name) {
    // vandra-YYYYMMDD-HHMMSS.db: exactly so, digits where digits stand.
    if (name.size() != kPrefix.size() + 15 + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return std::nullopt;
    const std::string stamp = name.substr(kPrefix.size(), 15);
    // Place 8 must be the dash between date and time and every other place a digit, so the stoi
    // calls below always get digits.
    for (size_t i = 0; i < stamp.size(); ++i)
        if (i == 8 ? stamp[i] != '-' : (stamp[i] < '0' || stamp[i] > '9')) return std::nullopt;
    auto number = [&](size_t at, size_t n) { return std::stoi(stamp.substr(at, n)); };
    const auto date = Date::make(number(0, 4), number(4, 2), number(6, 2));
    const auto time = Time::make(number(9, 2), number(11, 2), number(13, 2));
    // When Date::make or Time::make gives nothing, the name is no backup's.
    if (!date || !time) return std::nullopt;
    return DateTime(*date, *time);
}

std::string temporaryPath(const std::string& folder) {
    // The serial, shared by every thread of the process, keeps apart two names asked for by one
    // process; the pid keeps apart those of different processes.
    static std::atomic<int> serial{0};
    return folder + "/" + kTemporaryPrefix + std::to_string(::getpid()) + "-" + std::to_string(++serial) + kSuffix;
}

void removeLeftovers(const std::string& folder) {
    std::error_code ec;
    // A folder that cannot be read gives an empty loop.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const long writer = writerOf(name);
        // Finished copies and other files are left alone, and so are the temporary files of
        // another living process; this process's own are removed even though stillWriting would
        // call it alive.
        if (writer == 0 || (writer != ::getpid() && stillWriting(writer))) continue;
        fs::remove(entry.path(), ec);
    }
}

std::vector<BackupFile> listBackups(const std::string& folder) {
    std::vector<BackupFile> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const auto taken = takenAt(entry.path().filename().string());
        // A directory carrying a finished name is not listed.
        if (taken && entry.is_regular_file(ec)) found.push_back({entry.path().string(), *taken});
    }
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) { return a.taken < b.taken; });
    return found;
}

std::optional<FolderFault> folderFault(const std::string& folder, unsigned long long bytesNeeded) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FolderFault::Missing;
    // access() reports a read-only file system even to root.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return FolderFault::NotWritable;
    struct statvfs fsInfo {};
    // A need of 0, or statvfs failing, skips the space check; otherwise 1000 free blocks of 4096
    // bytes (4,096,000) against a need of 5,000,000 gives Full.
    if (bytesNeeded > 0 && ::statvfs(folder.c_str(), &fsInfo) == 0 &&
        (unsigned long long)fsInfo.f_bavail * fsInfo.f_frsize < bytesNeeded)
        return FolderFault::Full;
    return std::nullopt;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Syncing the folder's descriptor is what makes its entries, and so a rename, durable.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // A bare name lies in the current folder, and "/x.db" gives "/".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace vandra::backup
