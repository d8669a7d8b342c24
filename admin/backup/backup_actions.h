#pragma once
// What the main window starts: the day's first backup at start-up, and a
// backup on demand (备份). Both check the folder first and say at once,
// in a notice and the status line, when it is missing or read-only; on a
// database server they say the server keeps the backups.
#include <functional>

#include <QString>

class QWidget;

namespace vandra::admin {

using StatusSetter = std::function<void(const QString&)>;

// At start-up: a backup when the folder holds none of today's yet.
void startDailyBackup(QWidget* mainWindow, const StatusSetter& status);
// On demand, from the 备份 button.
void backupNow(QWidget* mainWindow, const StatusSetter& status);

}  // namespace vandra::admin
