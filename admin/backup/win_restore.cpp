/*
 * The window for restoring a backup. It reads the backup place (connect string and folder), lists
 * the folder's finished backups newest first, and shows the counts of the one chosen, each read on
 * a connection of its own. onRestore checks the right, the choice and that no backup is running,
 * asks, closes the other windows, then runs restoreBackup on the claimed shared connection through
 * runClaimed. Afterwards it passes the safety copy's outcome to the backup status, lists the
 * backups again and tells the outcome.
 */
#include "admin/backup/win_restore.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>

#include "admin/backup/backup_runner.h"
#include "admin/backup/backup_texts.h"
#include "admin/backup/core/restore.h"
#include "admin/backup/restore_right.h"
#include "runtime/ui/dialogs.h"

namespace vandra::admin {

win_restore::win_restore()
    : ui::WorkWindow(QStringLiteral("win_restore"), QStringLiteral("恢复备份"), 2000, 1260) {
    label(QStringLiteral("folderLabel"), QStringLiteral("备份文件夹："), 40, 50, 330);
    folderField = field(QStringLiteral("folderField"), 380, 40, 1260);
    command(QStringLiteral("saveFolderButton"), QStringLiteral("保存文件夹"), 1670, 36, 290, 92, &win_restore::onSaveFolder);
    label(QStringLiteral("backupsLabel"), QStringLiteral("备份（最新的在前）："), 40, 170, 700);
    backupList = add<QListWidget>(40, 240, 760, 720);
    backupList->setObjectName(QStringLiteral("backupList"));
    backupList->setAccessibleName(QStringLiteral("备份"));
    contentsText = label(QStringLiteral("contentsText"), QString(), 840, 240, 1120, 480);
    contentsText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contentsText->setWordWrap(true);
    command(QStringLiteral("restoreButton"), QStringLiteral("恢复所选备份"), 1140, 860, 440, 100, &win_restore::onRestore);
    command(QStringLiteral("closeButton"), QStringLiteral("关闭"), 1620, 860, 340, 100, &win_restore::onClose);
    statusLine(40, 1020, 1920);
    // The row also changes to -1 when the list is cleared; onBackupChosen then finds no path and
    // clears the contents.
    connect(backupList, &QListWidget::currentRowChanged, this, [this] { onBackupChosen(); });
}

void win_restore::open() {
    // Nothing is listed when the place cannot be read.
    if (!readBackupPlace(this, place_)) return;
    // An unchosen folder shows empty, with the placeholder, though its backups are still listed.
    folderField->setText(place_.chosen ? QString::fromStdString(place_.folder) : QString());
    folderField->setPlaceholderText(QStringLiteral("数据库旁的 backups 文件夹"));
    listBackups();
}

void win_restore::listBackups() {
    backupList->clear();
    contentsText->setText(QString());
    const auto all = backup::listBackups(place_.folder);
    // listBackups gives oldest first, so walking it backwards lists newest first; each item keeps
    // its path for chosenPath.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto* item = new QListWidgetItem(momentText(it->taken), backupList);
        item->setData(Qt::UserRole, QString::fromStdString(it->path));
    }
    // An empty folder and one that cannot be read give the same status.
    if (all.empty()) showStatus(QStringLiteral("文件夹中没有备份：") + QString::fromStdString(place_.folder));
}

QString win_restore::chosenPath() const {
    const QListWidgetItem* item = backupList->currentItem();
    // No current item gives an empty path, which the callers take as no choice.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void win_restore::onBackupChosen() {
    const QString path = chosenPath();
    if (path.isEmpty()) return contentsText->setText(QString());
    backup::BackupContents c;
    std::string error;
    // The backup is opened and counted each time a row is chosen.
    if (!backup::readContents(place_.connectString, path.toStdString(), c, error))
        return contentsText->setText(QStringLiteral("不能读取这个备份：") + QString::fromStdString(error));
    QString text = QStringLiteral("备份时间：") + backupList->currentItem()->text() + QStringLiteral("\n文件：") +
                   QFileInfo(path).fileName() + QStringLiteral("\n挂件类：") + QString::number(c.pendants) +
                   QStringLiteral(" 件\n镶嵌类：") + QString::number(c.inlaid) + QStringLiteral(" 件\n其中未售出：") +
                   QString::number(c.unsold) + QStringLiteral(" 件");
    // The sales line appears only for backups that have that table.
    if (c.sales) text += QStringLiteral("\n销售单：") + QString::number(*c.sales) + QStringLiteral(" 张");
    contentsText->setText(text);
}

void win_restore::onClose() { close(); }

void win_restore::onSaveFolder() {
    if (!storeBackupFolder(this, folderField->text())) return;
    // The place is read again so the list follows the saved folder; the status is shown even if
    // that read fails.
    if (readBackupPlace(this, place_)) listBackups();
    showStatus(QStringLiteral("备份文件夹已保存：") + QString::fromStdString(place_.folder));
}

// Windows other than the main window and this one hold rows of the database
// about to be replaced: each is closed (asking about unsaved work as it does).
bool win_restore::closeOtherWindows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only visible Windows other than this one and the main window are closed.
        if (w == this || !w->isVisible() || !qobject_cast<ui::Window*>(w) || w->objectName() == "win_main") continue;
        // The first window that refuses to close stops the restore; windows closed before it stay
        // closed.
        if (!w->close()) return false;
    }
    return true;
}

void win_restore::onRestore() {
    if (!mayRestore(this)) return;
    const QString path = chosenPath();
    if (path.isEmpty()) return notice(QStringLiteral("请先选择一个备份。"));
    // No restore is started while BackupRunner reports a backup running.
    if (BackupRunner::instance().running()) return notice(QStringLiteral("正在备份，请稍候再恢复。"));
    // The chosen moment is taken now, while the item is still current, and used in every message
    // that follows.
    const QString when = backupList->currentItem()->text();
    if (!ui::ask(this, QStringLiteral("用 ") + when +
                           QStringLiteral(" 的备份替换现在的数据库吗？\n现在的数据库先备份一份，其他窗口将关闭。")))
        return;
    if (!closeOtherWindows()) return notice(QStringLiteral("其他窗口还开着，没有恢复。"));
    backup::RestoreOutcome outcome;
    // The lambda always returns true, so runClaimed runs the restore once; ran is false only when
    // the claimed run did not happen.
    const bool ran = runClaimed("恢复备份", [&](ConnectionClaim& claim, ui::Failure&) {
        // Done once whatever its outcome: a restore is never tried twice by itself.
        outcome = backup::restoreBackup(claim.transaction(), path.toStdString(),
                                        {place_.connectString, place_.folder, DateTime::now(), {}});
        return true;
    });
    if (!ran) return;
    const QString folder = QString::fromStdString(place_.folder);
    // Whenever the safety copy was made, the backup status shows it, even when the restore failed
    // after it.
    if (outcome.safety.ok()) emit BackupRunner::instance().statusChanged(backupStatusText(outcome.safety, folder));
    // The list is read again: the safety copy is a new backup, and retention may have removed
    // older ones.
    listBackups();
    if (!outcome.ok()) return notice(restoreFaultText(outcome, folder));
    const QString kept = QFileInfo(QString::fromStdString(outcome.safety.path)).fileName();
    showStatus(QStringLiteral("已恢复 ") + when + QStringLiteral(" 的备份"));
    notice(QStringLiteral("已恢复 ") + when + QStringLiteral(" 的备份。\n恢复前的数据库已备份为 ") + kept + QStringLiteral("。"));
}

}  // namespace vandra::admin
