#pragma once
// The folder of the last import file, kept between sessions so that the
// file-open dialog starts where the operator left it.
#include <QString>

namespace vandra::reception {

QString lastImportFolder();                        // the home folder before any import
void rememberImportFolder(const QString& filePath);  // keeps the folder of this file

}  // namespace vandra::reception
