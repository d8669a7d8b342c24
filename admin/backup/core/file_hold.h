#pragma once
// Holding a SQLite database file against every other process while it is
// replaced (see restore.h): a write lock on the bytes SQLite locks, taken
// without waiting. Only for a file this process has no connection to.
#include <string>

namespace vandra::backup {

class FileHold {
public:
    // Tries to hold `path`; held() says whether it could.
    explicit FileHold(const std::string& path);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// True when a process other than this one has `path` open (Linux: its
// descriptors in /proc; elsewhere false).
bool openElsewhere(const std::string& path);

}  // namespace vandra::backup
