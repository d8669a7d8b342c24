#include "admin/backup/core/file_hold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace vandra::backup {
namespace {

// SQLite's lock bytes: PENDING, RESERVED and the SHARED range after them.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kLockBytes = 2 + 510;

}  // namespace

FileHold::FileHold(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kPendingByte;
    lock.l_len = kLockBytes;
    held_ = ::fcntl(fd_, F_SETLK, &lock) == 0;
}

FileHold::~FileHold() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

bool openElsewhere(const std::string& path) {
#ifdef __linux__
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) return false;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const auto& process : fs::directory_iterator("/proc", ec)) {
        const std::string pid = process.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        std::error_code fdError;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            struct stat seen {};
            // stat() follows the link to the file itself: nothing is opened.
            if (::stat(fd.path().c_str(), &seen) == 0 && seen.st_dev == target.st_dev && seen.st_ino == target.st_ino)
                return true;
        }
    }
#else
    (void)path;
#endif
    return false;
}

}  // namespace vandra::backup
