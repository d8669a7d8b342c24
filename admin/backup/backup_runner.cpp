/*
 * Keeps one process-wide runner whose worker thread makes the backup and hands the outcome back to
 * the object's thread through a queued call, where running_ is cleared and both signals are
 * emitted.
 */
#include "admin/backup/backup_runner.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "admin/backup/backup_texts.h"

namespace vandra::admin {

BackupRunner& BackupRunner::instance() {
    static BackupRunner runner;
    return runner;
}

BackupRunner::~BackupRunner() { wait(); }

bool BackupRunner::start(const backup::BackupRequest& request) {
    if (running_) return false;
    // A finished thread must still be joined before worker_ gets a new one, since assigning to a
    // joinable std::thread ends the program.
    wait();  // the thread of the backup before, already done
    running_ = true;
    emit statusChanged(QStringLiteral("正在备份…"));
    worker_ = std::thread([this, request] {
        const backup::BackupOutcome outcome = backup::makeBackup(request);
        QMetaObject::invokeMethod(this, [this, outcome, request] {
            running_ = false;
            const QString folder = QString::fromStdString(request.folder);
            emit statusChanged(backupStatusText(outcome, folder));
            emit finished(outcome, folder);
        }, Qt::QueuedConnection);
    });
    return true;
}

void BackupRunner::wait() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace vandra::admin
