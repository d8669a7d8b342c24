#include "runtime/export/temp_target.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vandra::exporting {
namespace {

constexpr size_t kRandomPart = 6;  // mkstemp's XXXXXX

bool endsWithNoCase(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && std::equal(end.rbegin(), end.rend(), s.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// ".NAME.xlsx.XXXXXX" or ".NAME.csv.XXXXXX", as the constructor names them.
bool namedAsOurs(const std::string& name) {
    if (name.size() < 1 + 5 + 1 + kRandomPart || name[0] != '.') return false;
    const std::string random = name.substr(name.size() - kRandomPart);
    if (!std::all_of(random.begin(), random.end(), [](unsigned char c) { return std::isalnum(c); })) return false;
    if (name[name.size() - kRandomPart - 1] != '.') return false;
    const std::string final = name.substr(1, name.size() - kRandomPart - 2);
    return endsWithNoCase(final, ".xlsx") || endsWithNoCase(final, ".csv");
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary when it is ours and its writer is gone: taking its
// lock shows no writer holds it, and while this holds the lock no writer can
// take the file for its own.
bool removeIfStale(const std::string& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid() ||
        (named.st_mode & 07777) != 0600)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool removed = false;
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && sameFile(opened, named))
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

std::string systemError(int error) { return std::strerror(error); }

int removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir))
        if (namedAsOurs(entry->d_name)) candidates.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    int removed = 0;
    for (const auto& path : candidates) removed += removeIfStale(path) ? 1 : 0;
    return removed;
}

TempTarget::TempTarget(std::string finalPath) : final_(std::move(finalPath)) {
    const auto slash = final_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : final_.substr(0, slash);
    const std::string name = slash == std::string::npos ? final_ : final_.substr(slash + 1);
    removeStaleTemporaries(folder);
    const std::string pattern = folder + "/." + name + ".XXXXXX";
    // Another export's clean-up may take a temporary in the instant between
    // its making and its locking; that one is left to it, and another made.
    for (int attempt = 0; attempt < 5 && fd_ < 0 && failure_.empty(); ++attempt) createLocked(pattern);
    if (fd_ < 0 && failure_.empty()) failure_ = systemError(EAGAIN);
}

bool TempTarget::createLocked(const std::string& pattern) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) {
        failure_ = systemError(errno);
        return false;
    }
    // Held by a clean-up, which removes it; a folder whose file system has
    // no locks takes the temporary unlocked (and no clean-up removes it).
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EWOULDBLOCK) {
        ::close(fd);
        return false;
    }
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::stat(buffer.data(), &named) != 0 || !sameFile(opened, named)) {
        ::close(fd);  // removed by a clean-up that took it first
        return false;
    }
    fd_ = fd;
    if (locked) lock_ = ::dup(fd);  // the lock belongs to the open file, shared by both descriptors
    temp_ = buffer.data();
    return true;
}

TempTarget::~TempTarget() {
    if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
    if (fd_ >= 0) close(fd_);
    if (lock_ >= 0) close(lock_);
}

int TempTarget::takeDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool TempTarget::commit(std::string& reason) {
    // The temporary is made private by mkstemp; the file gets the usual rights.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temp_.c_str(), 0666 & ~mask);
    if (std::rename(temp_.c_str(), final_.c_str()) != 0) {
        reason = systemError(errno);
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace vandra::exporting
