/*
 * Edits one code table at a time in a single grid. The list's index picks an entry of
 * stock::codeTables(), fetchTable swaps the grid's definition and reads it, and shown_ remembers
 * which table the grid holds, so a refused switch can put the list back. Deletions become audit
 * entries as they happen, because the row is gone from the view afterwards. onSave adds the
 * changed rows, and saveOnce writes the grid and every audit row in one unit of work.
 */
#include "stock/win_dmb.h"

#include <QCloseEvent>
#include <QTableView>
#include <QTime>

#include "admin/audit.h"
#include "admin/rights.h"
#include "runtime/db/file_guard.h"
#include "runtime/engine/key_check.h"
#include "runtime/messages/problem_text.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"
#include "stock/code_tables.h"

namespace vandra {

using W = win_dmb;

win_dmb::win_dmb() : WorkWindow(QStringLiteral("win_dmb"), QStringLiteral("代码表维护"), 3400, 2400) { create(); }

void win_dmb::create() {
    QStringList tables;
    // The list holds the captions in codeTables() order, so a list index is also an index of
    // codeTables().
    for (const auto& t : stock::codeTables()) tables << QString::fromUtf8(t.caption);
    label(QStringLiteral("tableLabel"), QStringLiteral("代码表："), 40, 52, 300);
    tableList = list(QStringLiteral("tableList"), 350, 40, 560, tables);
    addButton = command(QStringLiteral("addButton"), QStringLiteral("增  加"), 1000, 28, 320, 100, &W::onAdd);
    deleteButton = command(QStringLiteral("deleteButton"), QStringLiteral("删  除"), 1340, 28, 320, 100, &W::onDelete);
    saveButton = command(QStringLiteral("saveButton"), QStringLiteral("存  盘"), 1680, 28, 320, 100, &W::onSave);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 2020, 28, 320, 100, &W::onClose);
    statusLine(2380, 52, 1000);
    // Starts on the first table's layout with no rows read; shown_ stays -1 until a table is
    // chosen.
    codeGrid = gridAt(QStringLiteral("codeGrid"), stock::codeTables().front().definition, 20, 160, 3360, 2220);
    connect(tableList, &QComboBox::currentIndexChanged, this, [this](int i) { onTableChosen(i); });
}

void win_dmb::onTableChosen(int index) {
    // Re-choosing the table already shown, or a cleared list (-1), reads nothing.
    if (index == shown_ || index < 0) return;
    codeGrid->accepttext();
    if (!ui::mayDropUnsaved(this, codeGrid->modifiedCount()) || !fetchTable(index)) {
        // The grid keeps its table: so does the list.
        const QSignalBlocker quiet(tableList);
        // The blocker keeps this change made by code from calling onTableChosen again; with no
        // table shown yet, -1 clears the choice.
        tableList->setCurrentIndex(shown_);
    }
}

bool win_dmb::fetchTable(int index) {
    const bool fetched = runClaimed("检索", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        codeGrid->view().setDataObject(stock::codeTables()[size_t(index)].definition);
        codeGrid->settransobject(sqlca());
        if (codeGrid->retrieve() < 0) return failure = ui::Failure::of(codeGrid->view()), false;
        unit.commit();
        return true;
    });
    if (!fetched) {
        // Puts back the layout of the table still shown, or of the first table when none has been
        // read, so the grid's layout matches the list again.
        codeGrid->view().setDataObject(stock::codeTables()[size_t(shown_ < 0 ? 0 : shown_)].definition);
        return false;
    }
    shown_ = index;
    // Deletions recorded for the previous table no longer apply.
    deletions_.clear();
    headSingleColumn(index);
    showStatus(QString());
    return true;
}

// A table of one column labels it with nothing (or its bare column name):
// the column is headed with the table's name instead.
void win_dmb::headSingleColumn(int index) {
    const auto& display = codeGrid->def().display;
    // Example: a table whose only column has its column name as label, or no label, gets the
    // table's caption as its head; two columns, or a real label, are left alone.
    if (display.size() != 1 || !(display[0].label.empty() || display[0].label == display[0].column)) return;
    codeGrid->table()->model()->setHeaderData(0, Qt::Horizontal, QString::fromUtf8(stock::codeTables()[size_t(index)].caption));
}

void win_dmb::onAdd() {
    if (shown_ < 0) return notice(QStringLiteral("请先选择代码表。"));
    codeGrid->accepttext();
    const long row = codeGrid->view().insertrow();
    QTableView* table = codeGrid->table();
    const QModelIndex first = codeGrid->cellOf(row, 0);  // the rows shown may be sorted
    table->setCurrentIndex(first);
    table->scrollTo(first);
    table->setFocus();  // typing starts editing the new row's first cell
}

void win_dmb::onDelete() {
    const QModelIndex current = codeGrid->table()->currentIndex();
    if (!current.isValid()) return notice(QStringLiteral("请先选择要删除的行。"));
    codeGrid->accepttext();
    // The right is checked after the cell is committed and before anything is deleted, so a
    // refusal leaves the grid as it was.
    if (!mayEdit()) return;
    const long row = codeGrid->rowOf(current);
    // The audit entry is taken before deleterow, while the row's values can still be read.
    if (auto entry = admin::deletedRow(codeGrid->view(), row)) deletions_.push_back(std::move(*entry));
    codeGrid->view().deleterow(row);
    showStatus(QStringLiteral("删除了1行，尚未存盘。"));
}

void win_dmb::onSave() {
    if (shown_ < 0) return;
    if (codeGrid->accepttext() != 1) return;
    // Counted before the save, because resetupdate clears the modified marks afterwards; the
    // status reports this number, e.g. 已存盘3行，14:05:09.
    const long rows = codeGrid->modifiedCount();
    if (rows == 0) return showStatus(QStringLiteral("没有需要存盘的修改。"));
    if (const engine::Problem p = engine::checkKeysBeforeSave(codeGrid->view(), stock::codeTables()[size_t(shown_)].caption))
        return notice(QString::fromStdString(messages::problemText(p)));
    if (!mayEdit()) return;
    // Deleted rows first, then the changed and added rows; saveOnce writes them all in the grid's
    // unit of work.
    std::vector<admin::AuditEntry> audit = deletions_;
    for (auto& e : admin::changedRows(codeGrid->view(), admin::kCodeTableChange)) audit.push_back(std::move(e));
    if (!runClaimed("存盘", [&](ConnectionClaim& claim, ui::Failure& failure) { return saveOnce(claim, audit, failure); }))
        return;
    codeGrid->resetupdate();
    deletions_.clear();
    showStatus(QStringLiteral("已存盘") + QString::number(rows) + QStringLiteral("行，") +
               QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// One unit of work: every change or none.
bool win_dmb::mayEdit() { return admin::allowed(this, admin::Right::EditCodeTables, QStringLiteral("修改代码表")); }

bool win_dmb::saveOnce(ConnectionClaim& claim, const std::vector<admin::AuditEntry>& audit, ui::Failure& failure) {
    // A replaced database file stops the save before any unit of work starts.
    if (auto why = databaseFilesReplaced(sqlca()))
        return failure.why = QString::fromStdString(messages::fileFaultText(*why)), false;
    UnitOfWork unit(claim);
    if (codeGrid->update() != 1) {
        failure = ui::Failure::of(codeGrid->view());
        // The driver's words for a key another workstation has just taken.
        if (sqlca().connected() && sqlca().dialect().isDuplicateKey(sqlca().lastError()))
            failure.why = QString::fromStdString(messages::codeTakenText());
        unit.rollback();
        return false;
    }
    // The changes' audit rows, in the same unit of work.
    if (const DbStatus logged = admin::audit(sqlca(), audit); !logged.ok()) {
        // Returns without committing, so neither the grid's changes nor the audit rows are
        // committed.
        failure = ui::Failure::of(QStringLiteral("不能写入操作记录，没有存入任何修改。"), logged.error());
        return false;
    }
    const DbStatus committed = unit.commit();
    if (committed.ok()) return true;
    failure = ui::Failure::of(QString::fromStdString(messages::commitFailedText()), committed.error());
    return false;
}

// Goes through closeEvent, which asks before unsaved changes are dropped.
void win_dmb::onClose() { close(); }

void win_dmb::closeEvent(QCloseEvent* event) {
    codeGrid->accepttext();
    // Ignoring the event keeps the window open with its edits.
    if (!ui::mayDropUnsaved(this, codeGrid->modifiedCount())) return event->ignore();
    ui::Window::closeEvent(event);
}

}  // namespace vandra
