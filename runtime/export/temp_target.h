#pragma once
// A file written beside its final name and put there by one rename once
// complete: until commit() nothing appears under the final name, and a
// temporary that was not committed is removed.
//
// A writer that is killed cannot remove its temporary, a hidden
// ".NAME.xlsx.XXXXXX" (or .csv) beside the final name. So each writer holds
// an exclusive lock (flock) on its temporary for as long as it lives, which
// the system gives up when the process ends, however it ends; and each new
// export first removes the temporaries in its folder that are ours and
// stale: named as ours are named, of this account, private as mkstemp makes
// them, and locked by no one, so their writer is gone. A temporary whose
// writer still runs, here or on another workstation sharing the folder, is
// locked and stays.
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
    // The open descriptor of the temporary; the caller takes it over (and
    // closes it). The temporary stays locked until the target ends.
    int takeDescriptor();
    // Renames the temporary over the final name; false with the reason.
    bool commit(std::string& reason);

private:
    bool createLocked(const std::string& pattern);

    std::string final_, temp_, failure_;
    int fd_ = -1;
    int lock_ = -1;  // holds the temporary's lock while the caller has fd_
    bool committed_ = false;
};

// Removes the stale temporaries of earlier exports in `folder` (see above);
// the number removed.
int removeStaleTemporaries(const std::string& folder);

// The text of errno.
std::string systemError(int error);

}  // namespace vandra::exporting
