/*
 * Starts a backup from the main window, at start-up or on demand, once readyPlace has read the
 * place, made the default folder and checked it. Any problem is told and no backup starts. The
 * copy itself runs on the one shared BackupRunner, and start ties its finished signal to a notice
 * for a failed backup.
 */
#include "admin/backup/backup_actions.h"

#include <QPointer>
#include <QWidget>

#include "admin/backup/backup_place.h"
#include "admin/backup/backup_runner.h"
#include "admin/backup/backup_texts.h"
#include "runtime/ui/dialogs.h"

namespace vandra::admin {
namespace {

// The place, its folder ready; false (the operator told) when no backup can start.
bool readyPlace(QWidget* window, const StatusSetter& status, BackupPlace& place, bool sayServer) {
    if (!readBackupPlace(window, place)) return false;
    // On a server database only the on-demand backup says why nothing happens; the start-up check
    // stays silent.
    if (!place.localFile) {
        if (sayServer) ui::notice(window, backupFaultText({backup::BackupFault::NotALocalFile}, {}));
        return false;
    }
    prepareFolder(place);
    if (const auto fault = backup::folderFault(place.folder)) {
        backup::BackupOutcome outcome;
        // The folder fault becomes the matching backup fault, so the status line and the notice
        // use the same texts as a failed backup.
        outcome.fault = *fault == backup::FolderFault::Missing ? backup::BackupFault::FolderMissing
                                                               : backup::BackupFault::FolderNotWritable;
        const QString folder = QString::fromStdString(place.folder);
        status(backupStatusText(outcome, folder));
        ui::notice(window, backupFaultText(outcome, folder));
        return false;
    }
    return true;
}

// The runner's status line reaches the main window through its signal.
void start(QWidget* window, const BackupPlace& place) {
    BackupRunner& runner = BackupRunner::instance();
    // Only one connection is kept: the previous one is dropped first, so repeated starts never
    // stack up duplicate notices.
    static QMetaObject::Connection told;
    QObject::disconnect(told);
    // The QPointer turns null if the window is destroyed before the backup ends, and the notice is
    // then skipped.
    QPointer<QWidget> owner(window);
    told = QObject::connect(&runner, &BackupRunner::finished, &runner,
                            [owner](const backup::BackupOutcome& outcome, const QString& folder) {
                                if (!outcome.ok() && owner)
                                    ui::notice(owner, QStringLiteral("备份失败：") + backupFaultText(outcome, folder));
                            });
    runner.start({place.connectString, place.folder, DateTime::now(), {}});
}

}  // namespace

void startDailyBackup(QWidget* mainWindow, const StatusSetter& status) {
    BackupPlace place;
    if (!readyPlace(mainWindow, status, place, false)) return;
    // A folder already holding a copy dated today only refreshes the status line with the newest
    // backup.
    if (backup::backedUpOn(place.folder, DateTime::now())) return status(latestBackupText(place.folder));
    start(mainWindow, place);
}

void backupNow(QWidget* mainWindow, const StatusSetter& status) {
    if (BackupRunner::instance().running()) return ui::notice(mainWindow, QStringLiteral("正在备份，请稍候。"));
    BackupPlace place;
    if (readyPlace(mainWindow, status, place, true)) start(mainWindow, place);
}

}  // namespace vandra::admin
