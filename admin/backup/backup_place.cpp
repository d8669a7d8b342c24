/*
 * Reads and stores where backups go, each through ui::runClaimed on the shared connection.
 * prepareFolder depends on a place that readBackupPlace has already filled, since it must know
 * whether the folder was chosen.
 */
#include "admin/backup/backup_place.h"

#include <sys/stat.h>

#include "admin/backup/core/sqlite_file.h"
#include "runtime/db/file_modes.h"
#include "runtime/ui/claimed_work.h"
#include "stock/settings_store.h"

namespace vandra::admin {
namespace {

const std::string kFolderSetting = "备份文件夹";

}  // namespace

bool readBackupPlace(QWidget* window, BackupPlace& place) {
    return ui::runClaimed(window, "读取备份设置", [&](ConnectionClaim& claim, ui::Failure& failure) {
        Transaction& tx = claim.transaction();
        place.connectString = tx.connectString();
        place.localFile = tx.dialect().databaseIsLocalFile();
        if (!place.localFile) return true;  // a server's database: no copy, no folder to read
        std::optional<std::string> chosen;
        const DbStatus read = stock::readSetting(tx, kFolderSetting, chosen);
        std::string database;
        unsigned long long bytes = 0;
        const bool located = backup::databaseFile(tx, database, bytes);
        // Ended before the checks, so the failing and the successful path both leave this read
        // closed.
        tx.end(false);
        if (!read.ok() || !located) {
            // When the setting itself was read, the fault lies in locating the file, so the
            // transaction's last error is the one reported.
            failure = ui::Failure::of(QStringLiteral("不能读取备份设置。"), read.ok() ? tx.lastError() : read.error());
            return false;
        }
        place.chosen = chosen && !chosen->empty();
        // An empty stored folder counts as no choice; the default is the backups folder beside the
        // database file, or empty when the file's path is unknown.
        place.folder = place.chosen ? *chosen : database.empty() ? std::string() : backup::folderOf(database) + "/" + kBackupsFolderName;
        return true;
    });
}

bool storeBackupFolder(QWidget* window, const QString& folder) {
    return ui::runClaimed(window, "存盘", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        DbStatus status = stock::writeSetting(claim.transaction(), kFolderSetting, folder.trimmed().toStdString());
        if (status.ok()) status = unit.commit();
        if (!status.ok()) failure = ui::Failure::of(QStringLiteral("不能保存备份文件夹。"), status.error());
        return status.ok();
    });
}

void prepareFolder(const BackupPlace& place) {
    if (!place.chosen && !place.folder.empty()) ::mkdir(place.folder.c_str(), S_IRWXU);
}

}  // namespace vandra::admin
