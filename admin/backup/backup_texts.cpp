/*
 * Turns backup and restore outcomes into the operator's one-line texts: each fault kind has its
 * own sentence, some followed by the outcome's detail in full-width brackets, and the status texts
 * name only the backup file, not its folder.
 */
#include "admin/backup/backup_texts.h"

#include <QFileInfo>

namespace vandra::admin {
namespace {

QString withDetail(const QString& text, const std::string& detail) {
    // An empty detail leaves the sentence unchanged, so a fault without detail gets no empty
    // brackets.
    return detail.empty() ? text : text + QStringLiteral("（") + QString::fromStdString(detail) + QStringLiteral("）");
}

}  // namespace

QString momentText(const DateTime& taken) { return QString::fromStdString(taken.toString()); }

QString backupFaultText(const backup::BackupOutcome& o, const QString& folder) {
    using F = backup::BackupFault;
    switch (o.fault) {
    case F::None: return {};
    case F::NotALocalFile:
        return QStringLiteral("数据库在服务器上，本程序不复制服务器的数据库：请在服务器上定时备份（见说明书）。");
    case F::Connect: return withDetail(QStringLiteral("不能打开数据库"), o.detail);
    case F::FolderMissing: return QStringLiteral("备份文件夹不存在：") + folder;
    case F::FolderNotWritable: return QStringLiteral("备份文件夹不能写入：") + folder;
    case F::FolderFull: return QStringLiteral("备份文件夹空间不足：") + folder;
    case F::Copy: return withDetail(QStringLiteral("复制数据库失败"), o.detail);
    case F::Check: return withDetail(QStringLiteral("备份的副本检查不通过，已删除"), o.detail);
    case F::Rename: return withDetail(QStringLiteral("备份文件不能命名"), o.detail);
    }
    // Reached only for a value outside the listed faults, which gets an empty text like None.
    return {};
}

QString backupStatusText(const backup::BackupOutcome& o, const QString& folder) {
    if (!o.ok()) return QStringLiteral("备份失败：") + backupFaultText(o, folder);
    // A finished copy is named by the file name alone, taken from the outcome's path.
    return QStringLiteral("最近备份：") + QFileInfo(QString::fromStdString(o.path)).fileName();
}

QString latestBackupText(const std::string& folder) {
    const auto all = backup::listBackups(folder);
    // The newest copy is taken as the last entry listBackups returns; with none the text is empty.
    if (all.empty()) return {};
    return QStringLiteral("最近备份：") + QFileInfo(QString::fromStdString(all.back().path)).fileName();
}

QString restoreFaultText(const backup::RestoreOutcome& o, const QString& folder) {
    using F = backup::RestoreFault;
    switch (o.fault) {
    case F::None: return {};
    case F::SafetyCopy:
        // A failed safety copy reuses the backup fault texts, read from the outcome's safety part.
        return QStringLiteral("恢复前不能先备份当前数据库，没有恢复：") + backupFaultText(o.safety, folder);
    case F::Copy: return withDetail(QStringLiteral("不能复制所选的备份，没有恢复"), o.detail);
    case F::Check: return withDetail(QStringLiteral("所选的备份已损坏，没有恢复"), o.detail);
    case F::InUse:
        return QStringLiteral("另一个程序正在使用数据库，没有恢复。请先关闭其他工作站或程序中的本程序，再恢复。");
    case F::Replace: return withDetail(QStringLiteral("不能替换数据库文件，没有恢复"), o.detail);
    case F::Reconnect:
        return withDetail(QStringLiteral("已恢复，但不能重新连接数据库，请重新启动程序"), o.detail);
    }
    return {};
}

}  // namespace vandra::admin
