#pragma once
// The operator's words for what a backup or a restore met, and the backup
// part of the main window's status line.
#include <QString>

#include "admin/backup/core/restore.h"

namespace vandra::admin {

// Why a backup into `folder` failed (one line).
QString backupFaultText(const backup::BackupOutcome& outcome, const QString& folder);
// "最近备份：…" for a finished copy, "备份失败：…" for a failed one.
QString backupStatusText(const backup::BackupOutcome& outcome, const QString& folder);
// "最近备份：…" for the newest copy in `folder` (empty when there is none).
QString latestBackupText(const std::string& folder);
// Why a restore did not happen, or what went wrong after the file was replaced.
QString restoreFaultText(const backup::RestoreOutcome& outcome, const QString& folder);
// A backup's moment as the operator reads it: "2024-03-01 09:00:00".
QString momentText(const DateTime& taken);

}  // namespace vandra::admin
