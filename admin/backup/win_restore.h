#pragma once
// 恢复备份: the backups of the folder, newest first; choosing one shows when
// it was taken and what it holds; 恢复所选备份 puts it in the database's
// place after a question (the database as it is now is backed up first, the
// other windows are closed, and the program connects to the restored file).
// The folder the backups go to is set here too.
#include "admin/backup/backup_place.h"
#include "runtime/ui/work_window.h"

class QListWidget;

namespace vandra::admin {

class win_restore : public ui::WorkWindow {
    Q_OBJECT
public:
    win_restore();

protected:
    void open() override;

private:
    void listBackups();
    void onBackupChosen();
    void onSaveFolder();
    void onRestore();
    void onClose();
    bool closeOtherWindows();
    QString chosenPath() const;

    ui::SingleLineEdit* folderField = nullptr;
    QListWidget* backupList = nullptr;
    ui::StaticText* contentsText = nullptr;
    BackupPlace place_;
};

}  // namespace vandra::admin
