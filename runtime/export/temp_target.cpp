#include "runtime/export/temp_target.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vandra::exporting {

std::string systemError(int error) { return std::strerror(error); }

TempTarget::TempTarget(std::string finalPath) : final_(std::move(finalPath)) {
    const auto slash = final_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : final_.substr(0, slash);
    const std::string name = slash == std::string::npos ? final_ : final_.substr(slash + 1);
    std::string pattern = folder + "/." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = mkstemp(buffer.data());
    if (fd_ < 0) {
        failure_ = systemError(errno);
        return;
    }
    temp_ = buffer.data();
}

TempTarget::~TempTarget() {
    if (fd_ >= 0) close(fd_);
    if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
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
