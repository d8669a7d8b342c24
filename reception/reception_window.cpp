/*
 * Shared event code of both reception windows: it wires the three buttons and the grid, imports a
 * chosen file into the grid, and saves the grid's rows through saveRows. While a save runs, the
 * buttons and the grid are disabled and the window will not close. triedThrough_ then records how
 * far the save got, so closing asks only about the rows beyond it.
 */
#include "reception/reception_window.h"

#include <QCloseEvent>

#include "runtime/db/file_guard.h"
#include "runtime/db/transaction.h"
#include "reception/import_folder.h"
#include "reception/save_loop.h"
#include "runtime/ui/dialogs.h"
#include "runtime/messages/problem_text.h"

namespace vandra::reception {
namespace {


// Columns kept in view on the left while the grid scrolls sideways: 选择, 类别, 编号.
constexpr int kFrozenColumns = 3;

}  // namespace

ReceptionWindow::ReceptionWindow(const QString& name) : ui::Window(name) {}

ui::FontSpec ReceptionWindow::buttonFont() { return {QStringLiteral("Arial"), 10, 400}; }

void ReceptionWindow::wireEvents() {
    connect(cb_1, &QPushButton::clicked, this, [this] { cb_1_clicked(); });
    connect(cb_2, &QPushButton::clicked, this, [this] { cb_2_clicked(); });
    connect(cb_3, &QPushButton::clicked, this, [this] { cb_3_clicked(); });
    // The tab order runs cb_1, dw_1, cb_2, cb_3.
    setTabOrder(cb_1, dw_1);
    setTabOrder(dw_1, cb_2);
    setTabOrder(cb_2, cb_3);
    dw_1->setFrozenColumns(kFrozenColumns);
}

void ReceptionWindow::receiveFile() {
    QString pname, fname;
    if (!ui::dialogs().fileOpen(this, QStringLiteral("选择宝石数据文件："), pname, fname, QStringLiteral("txt"),
                                QStringLiteral("接收的文件类型是(*.txt),*.txt"), lastImportFolder()))
        return;
    // This check runs before the folder is remembered, so choosing the database file leaves the
    // stored folder as it was.
    if (isDatabaseFile(sqlca(), pname.toStdString()))  // opening it would drop the database's locks
        return ui::notice(this, QStringLiteral("所选文件是本程序的数据库文件，不能作为数据文件接收。"));
    // The folder is remembered before the import, so it is kept even when the import fails.
    rememberImportFolder(pname);
    // The full path, so the file is found whatever the current folder is.
    if (dw_1->importfile(pname.toStdString()) < 0)
        ui::notice(this, QString::fromStdString(messages::problemText(dw_1->lastProblem())));
}

void ReceptionWindow::saveGrid() {
    setSaving(true);
    const SaveOutcome outcome =
        saveRows(this, dw_1->rowcount(), [this](long row) { return readRow(row); }, dw_1->def(), sqlca());
    setSaving(false);
    // A save refused as a whole tried no row, so triedThrough_ keeps its earlier value.
    if (!outcome.refused.empty()) return ui::notice(this, QString::fromStdString(outcome.refused));
    // For example, with 10 rows and a cancel at row 4, triedThrough_ becomes 3 and unsavedRows()
    // reports 7.
    triedThrough_ = outcome.lastTriedRow(dw_1->rowcount());
    if (outcome.unknownCategoryRow > 0)
        ui::notice(this, QString::fromStdString(unknownCategoryText(outcome.unknownCategoryRow)));
    ui::notice(this, QString::fromStdString(summaryText(outcome)));
}

void ReceptionWindow::setSaving(bool on) {
    saving_ = on;
    for (QWidget* w : {static_cast<QWidget*>(cb_1), static_cast<QWidget*>(cb_2), static_cast<QWidget*>(cb_3),
                       static_cast<QWidget*>(dw_1)})
        w->setEnabled(!on);
}

void ReceptionWindow::closeEvent(QCloseEvent* event) {
    // While saving, the close is ignored without asking; otherwise the operator is asked only when
    // rows no save has tried remain.
    if (saving_ || !ui::mayDropUnsaved(this, unsavedRows()))
        event->ignore();
    else
        ui::Window::closeEvent(event);
}

}  // namespace vandra::reception
