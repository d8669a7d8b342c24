/*
 * Keeps one QSettings value under the name "vandra": the absolute folder of the last import file.
 */
#include "reception/import_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vandra::reception {
namespace {

const QString kKey = QStringLiteral("reception/importFolder");

}  // namespace

QString lastImportFolder() {
    const QString folder = QSettings(QStringLiteral("vandra"), QStringLiteral("vandra")).value(kKey).toString();
    // A folder that is unset or no longer exists falls back to the home folder.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void rememberImportFolder(const QString& filePath) {
    QSettings(QStringLiteral("vandra"), QStringLiteral("vandra")).setValue(kKey, QFileInfo(filePath).absolutePath());
}

}  // namespace vandra::reception
