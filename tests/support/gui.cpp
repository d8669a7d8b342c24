/*
 * Backs ScriptedDialogs with queued answers for file-open and save dialogs and adds control
 * helpers for window tests. Before any test runs, it points the settings file at a temporary
 * folder of the process's own.
 */
#include "tests/support/gui.h"

#include "controls/uo_comctl_datetime.h"

#include <QCheckBox>
#include <QPushButton>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vandra::test {
namespace {

// What a test leaves in the user's settings (export folder, column widths,
// window places) goes to a file of the process's own that starts empty, never
// to the real user's settings.
const bool kOwnSettings = [] {
    // Static, so the folder and its ini file last for the whole process; the variable is set
    // during static initialisation, before main runs.
    static QTemporaryDir folder;
    qputenv("VANDRA_SETTINGS_FILE", folder.filePath(QStringLiteral("vandra.ini")).toLocal8Bit());
    return true;
}();

}  // namespace

void click(QWidget* window, const char* name) { child<QPushButton>(window, name)->click(); }

bool ScriptedDialogs::fileOpen(QWidget*, const QString& title, QString& pathName, QString& fileName,
                               const QString& extension, const QString& filter, const QString& folder) {
    lastTitle = title;
    lastExtension = extension;
    lastFilter = filter;
    lastFolder = folder;
    // An empty queue or a queued "" both mean cancel; the "" is consumed.
    if (files.empty()) return false;
    const QString path = files.front();
    files.pop_front();
    if (path.isEmpty()) return false;
    pathName = path;
    fileName = QFileInfo(path).fileName();
    // A chosen file also makes its folder the process's current directory.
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
    // A queued "" is consumed and reported as a cancel, with pathName left empty.
    return !pathName.isEmpty();
}

void setDateBound(QWidget* window, const char* picker, const QString& day) {
    // The box is found by the picker's name plus "Bounded"; the date is only set when a day is
    // given.
    child<QCheckBox>(window, (std::string(picker) + "Bounded").c_str())->setChecked(!day.isEmpty());
    if (!day.isEmpty()) child<uo_comctl_datetime>(window, picker)->of_setdate(textToDate(day.toStdString()));
}

}  // namespace vandra::test
