/*
 * Asks for a file in a save dialog that opens in the last export folder, remembers that folder at
 * once, then writes the grid's view through the export module while a Progress dialog counts rows.
 * The outcome picks the ending: a cancel returns false silently, a success is acknowledged without
 * a message box, and a failure is told through notice with the export's own detail.
 */
#include "runtime/ui/grid_export.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTime>
#include <QToolTip>

#include "runtime/export/export_file.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/layout_memory.h"
#include "runtime/ui/progress.h"

namespace vandra::ui {
namespace {

const QString kFolderKey = QStringLiteral("export/folder");
const QString kXlsxFilter = QStringLiteral("Excel 工作簿 (*.xlsx)");
const QString kCsvFilter = QStringLiteral("CSV 文件（逗号分隔） (*.csv)");

// Only a name with no suffix at all gets ".xlsx": "报表.csv" stays as it is, while "报表" becomes
// "报表.xlsx".
QString withExtension(const QString& name) {
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".xlsx") : name;
}

// A file name without characters a file name may not hold.
QString safeFileName(QString name) {
    // Each forbidden character becomes an underscore, so "a/b" gives "a_b"; a name that is blank
    // after trimming falls back to the default name.
    for (QChar c : QStringLiteral("/\\:*?\"<>|")) name.replace(c, QLatin1Char('_'));
    return name.trimmed().isEmpty() ? QStringLiteral("导出") : name.trimmed();
}

// A written file is acknowledged in the window's status line (st_status)
// where it has one, else in a note by the pointer; never in a message box.
void acknowledge(QWidget* parent, const QString& text) {
    // The label is searched for among all descendants of the parent by object name; with no
    // parent, or no such label, the text shows as a tooltip at the pointer.
    if (auto* status = parent ? parent->findChild<QLabel*>(QStringLiteral("st_status")) : nullptr)
        status->setText(text);
    else
        QToolTip::showText(QCursor::pos(), text, parent);
}

}  // namespace

QString lastExportFolder() {
    const QString folder = userSettings().value(kFolderKey).toString();
    // A remembered folder that is no longer a directory is ignored, so the dialog never opens in a
    // missing place.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

bool exportGrid(QWidget* parent, const DataGrid& grid, const QString& suggestedName) {
    const QString suggested = QDir(lastExportFolder()).filePath(withExtension(safeFileName(suggestedName)));
    QString path;
    // The dialog fills `path`; false means the operator dismissed it, and then nothing is
    // remembered.
    if (!dialogs().fileSave(parent, QStringLiteral("导出"), path, suggested, {kXlsxFilter, kCsvFilter})) return false;
    const QFileInfo chosen(path);
    // Saved before writing, so the folder is kept even when the export then fails or is cancelled.
    userSettings().setValue(kFolderKey, chosen.absolutePath());
    Progress progress(parent, QStringLiteral("正在导出…"), grid.view().rowcount());
    // The row count is the progress total, and the callback hands back step's answer, false once
    // cancelled; the sheet is named after the window title, or "Sheet1" without a parent.
    const exporting::ExportOutcome outcome =
        exporting::exportView(grid.view(), path.toStdString(), exporting::formatOf(path.toStdString()),
                              parent ? parent->windowTitle().toStdString() : std::string("Sheet1"),
                              [&progress](long done, long) { return progress.step(done); });
    if (outcome.cancelled) return false;
    if (outcome.ok) {
        acknowledge(parent, QStringLiteral("已导出") + QString::number(grid.view().rowcount()) + QStringLiteral("行到“") +
                                chosen.fileName() + QStringLiteral("”，") +
                                QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        return true;
    }
    notice(parent,
               QStringLiteral("导出失败，没有写入文件“") + chosen.fileName() + QStringLiteral("”：") +
                   QString::fromStdString(outcome.detail));
    return false;
}

}  // namespace vandra::ui
