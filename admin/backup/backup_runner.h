#pragma once
// Runs one backup at a time in a worker thread, on connections of its own,
// so the windows stay usable while it copies. What it did arrives on the
// main thread as a status line for the main window and, where the operator
// must act, a notice. The program waits for a backup under way before it ends.
#include <QObject>
#include <QString>
#include <thread>

#include "admin/backup/core/backup_copy.h"

namespace vandra::admin {

class BackupRunner : public QObject {
    Q_OBJECT
public:
    static BackupRunner& instance();
    ~BackupRunner() override;

    bool running() const { return running_; }
    // Starts the backup; false when one is under way already.
    bool start(const backup::BackupRequest& request);
    // Waits for a backup under way to end.
    void wait();

signals:
    // The status line's backup part ("正在备份…", "最近备份：…", "备份失败：…").
    void statusChanged(const QString& text);
    void finished(const vandra::backup::BackupOutcome& outcome, const QString& folder);

private:
    BackupRunner() = default;
    std::thread worker_;
    bool running_ = false;
};

}  // namespace vandra::admin
