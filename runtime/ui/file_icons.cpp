#include "runtime/ui/file_icons.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace vandra::ui {

// A folder or a plain file icon: stat() alone tells which.
QIcon NameOnlyFileIcons::icon(const QFileInfo& info) const {
    return QFileIconProvider::icon(info.isDir() ? Folder : File);
}

QString NameOnlyFileIcons::type(const QFileInfo& info) const {
    if (info.isDir()) return QStringLiteral("文件夹");
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
}

}  // namespace vandra::ui
