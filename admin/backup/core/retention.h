#pragma once
// Which backups a folder keeps: the newest copy of each of the 14 most
// recent days that have one, and the first copy of each of the 12 most recent
// months that have one (a month's first copy reaches furthest back). Days are
// counted by the copies present, not by the calendar, so a shop closed for
// a month still finds its last fortnight of copies when it opens again.
#include <vector>

#include "admin/backup/core/backup_files.h"

namespace vandra::backup {

struct Retention {
    int days = 14;
    int months = 12;
};

// The backups of `all` (oldest first) that fall outside what is kept.
std::vector<BackupFile> outsideRetention(const std::vector<BackupFile>& all, const Retention& keep = {});

}  // namespace vandra::backup
