#pragma once
// A file written beside its final name and put there by one rename once
// complete: until commit() nothing appears under the final name, and a
// temporary that was not committed is removed.
#include <string>

namespace vandra::exporting {

class TempTarget {
public:
    explicit TempTarget(std::string finalPath);
    ~TempTarget();
    TempTarget(const TempTarget&) = delete;
    TempTarget& operator=(const TempTarget&) = delete;

    // False (with the system's reason) when no temporary could be made in the folder.
    bool created() const { return fd_ >= 0; }
    const std::string& failure() const { return failure_; }
    const std::string& tempPath() const { return temp_; }
    // The open descriptor of the temporary; the caller takes it over (and closes it).
    int takeDescriptor();
    // Renames the temporary over the final name; false with the reason.
    bool commit(std::string& reason);

private:
    std::string final_, temp_, failure_;
    int fd_ = -1;
    bool committed_ = false;
};

// The text of errno.
std::string systemError(int error);

}  // namespace vandra::exporting
