#pragma once
// Icons and type names for the file-open dialog that come from the file's
// name alone. Qt's own provider asks the MIME database, which opens and reads
// every file the dialog lists; for the SQLite database, its log and its
// shared-memory file that open and close drops the program's locks (they
// belong to the process, not to a descriptor), and another program may then
// delete the log the program still writes into.
#include <QFileIconProvider>

namespace vandra::ui {

class NameOnlyFileIcons final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    // The type column: "文件夹", or what the name's extension says.
    QString type(const QFileInfo& info) const override;
};

}  // namespace vandra::ui
