#include "tests/support/gui.h"

#include <QPushButton>

#include <QDir>
#include <QFileInfo>

namespace vandra::test {

void click(QWidget* window, const char* name) { child<QPushButton>(window, name)->click(); }

bool ScriptedDialogs::fileOpen(QWidget*, const QString& title, QString& pathName, QString& fileName,
                               const QString& extension, const QString& filter, const QString& folder) {
    lastTitle = title;
    lastExtension = extension;
    lastFilter = filter;
    lastFolder = folder;
    if (files.empty()) return false;
    const QString path = files.front();
    files.pop_front();
    if (path.isEmpty()) return false;
    pathName = path;
    fileName = QFileInfo(path).fileName();
    QDir::setCurrent(QFileInfo(path).absolutePath());
    return true;
}

bool ScriptedDialogs::fileSave(QWidget*, const QString& title, QString& pathName, const QString& suggestedPath,
                               const QStringList& filters) {
    lastTitle = title;
    lastSuggestedPath = suggestedPath;
    lastSaveFilters = filters;
    if (savePaths.empty()) return false;
    pathName = savePaths.front();
    savePaths.pop_front();
    return !pathName.isEmpty();
}

}  // namespace vandra::test
