#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/file_icons.h"

namespace vandra::ui {
namespace {

class RealDialogs final : public Dialogs {
public:
    void messageBox(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }

    bool fileOpen(QWidget* parent, const QString& title, QString& pathName, QString& fileName,
                  const QString& extension, const QString& filter, const QString& folder) override {
        const int comma = filter.indexOf(',');
        const QString description = comma < 0 ? filter : filter.left(comma);
        const QString pattern = comma < 0 ? QStringLiteral("*") : filter.mid(comma + 1);
        // Qt's own dialog with icons by name: neither may open the files it lists,
        // which may be the database's (see file_icons.h).
        NameOnlyFileIcons icons;
        QFileDialog dialog(parent, title, folder, description + " (" + pattern + ")");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setIconProvider(&icons);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(extension);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        pathName = dialog.selectedFiles().first();
        const QFileInfo info(pathName);
        fileName = info.fileName();
        QDir::setCurrent(info.absolutePath());  // the chosen file's folder becomes current
        return true;
    }
};

Dialogs*& current() {
    static Dialogs* service = nullptr;
    return service;
}

}  // namespace

Dialogs& dialogs() {
    static RealDialogs real;
    return current() ? *current() : real;
}

void setDialogs(Dialogs* service) { current() = service; }

}  // namespace vandra::ui
