#include "supplement/supplement_window.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QShortcut>
#include <QTableView>
#include <QTime>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "admin/audit.h"
#include "admin/rights.h"
#include "controls/uo_comctl_datetime.h"
#include "model/price_columns.h"
#include "model/sale_state.h"
#include "runtime/db/file_guard.h"
#include "runtime/db/transaction.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/engine/fetch_together.h"
#include "runtime/ui/claimed_work.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/messages/problem_text.h"
#include "stock/tag_print.h"
#include "runtime/ui/progress.h"
#include "runtime/values/excerpt.h"

namespace vandra::supplement {
namespace {


QString number(long long n) { return QString::number(n); }

// Shows a long retrieve or save of the grid in a progress dialog while it
// runs, and detaches the dialog from the grid afterwards.
class GridProgress {
public:
    GridProgress(QWidget* window, engine::DataView& grid, const QString& label, long total, bool cancellable)
        : grid_(grid), progress_(window, label, total, cancellable) {
        grid_.setProgressHandler([this](long done, long) { return progress_.step(done); });
    }
    ~GridProgress() { grid_.setProgressHandler({}); }
    GridProgress(const GridProgress&) = delete;
    GridProgress& operator=(const GridProgress&) = delete;

private:
    engine::DataView& grid_;
    ui::Progress progress_;
};

// Marks the window busy for the length of a scope, so it does not close mid-work.
class Working {
public:
    explicit Working(bool& flag) : flag_(flag) { flag_ = true; }
    ~Working() { flag_ = false; }

private:
    bool& flag_;
};

QString failureText(const engine::DataView& dw) { return ui::Failure::of(dw).why; }

// "第3、5行": at most ten rows named, the rest counted.
QString rowList(const std::vector<long>& rows) {
    constexpr size_t kNamed = 10;
    QStringList named;
    for (size_t i = 0; i < rows.size() && i < kNamed; ++i) named << number(rows[i]);
    QString text = QStringLiteral("第") + named.join(QStringLiteral("、")) + QStringLiteral("行");
    if (rows.size() > kNamed) text += QStringLiteral("等") + number(long(rows.size())) + QStringLiteral("行");
    return text;
}

// "，其中2件已售出（A1、A2）": the saved items a counter has sold, at most five named.
QString soldPart(const std::vector<std::string>& sold) {
    if (sold.empty()) return {};
    constexpr size_t kNamed = 5;
    QStringList named;
    for (size_t i = 0; i < sold.size() && i < kNamed; ++i) named << QString::fromStdString(sold[i]);
    return QStringLiteral("，其中") + number(long(sold.size())) + QStringLiteral("件已售出（") +
           named.join(QStringLiteral("、")) + (sold.size() > kNamed ? QStringLiteral("等") : QString()) +
           QStringLiteral("）");
}

}  // namespace

// Reads the window's code tables and its grid's drop-down tables in one query:
// the lists fill from them, and the grid keeps their rows for every fetch
// while the window is open. A table that cannot be read leaves its own lists
// empty, with a notice.
void SupplementWindow::fillLists(const std::vector<CodeListFill>& tables) {
    engine::DataView& grid = dw_1->view();
    std::vector<std::string> names = grid.dropDownDefinitions();
    for (const CodeListFill& table : tables)
        if (std::find(names.begin(), names.end(), table.definition) == names.end()) names.push_back(table.definition);
    std::vector<const engine::Definition*> defs;
    for (const std::string& name : names) defs.push_back(&engine::definition(name));
    std::vector<engine::RowBatch> batches;
    ui::runClaimed(this, "读取代码表", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        if (engine::fetchTogether(sqlca(), defs, batches)) return unit.commit(), true;
        failure = ui::Failure::of(QString::fromStdString(messages::statementFailedText()), sqlca().lastError());
        return false;
    });
    dw_1->settransobject(sqlca());
    if (batches.size() != names.size()) return;  // the connection was busy
    std::map<std::string, std::unique_ptr<engine::DataStore>> ownLists;
    for (size_t i = 0; i < names.size(); ++i) {
        if (grid.dropDownRows(names[i])) {
            grid.keepDropDownRows(names[i], std::move(batches[i]));
            continue;
        }
        auto store = std::make_unique<engine::DataStore>(names[i]);
        store->takeRows(std::move(batches[i]));
        ownLists[names[i]] = std::move(store);
    }
    for (const CodeListFill& table : tables) {
        const engine::DataView* rows = ownLists.count(table.definition) ? ownLists[table.definition].get()
                                                                          : grid.dropDownRows(table.definition);
        for (long row = 1; row <= rows->rowcount(); ++row)
            for (const auto& [column, ddlb] : table.lists)
                ddlb->additem(QString::fromStdString(rows->getitemstring(row, column).value_or("")));
    }
}

void SupplementWindow::fetchDateRange(uo_comctl_datetime* from, uo_comctl_datetime* to) {
    if (!ui::mayDropUnsaved(this, dw_1->modifiedCount())) return;
    NDate ld_date;
    from->of_getdate(ld_date);
    const NDateTime ldt_beg = dateTimeOf(ld_date, Time{0, 0, 0});
    to->of_getdate(ld_date);
    const NDateTime ldt_end = dateTimeOf(ld_date, Time{23, 59, 59});
    const std::vector<Value> range{toValue(ldt_beg), toValue(ldt_end)};

    Working working(working_);
    QString reconnected;
    const bool fetched = ui::runClaimed(
        this, "检索",
        [&](ConnectionClaim& claim, ui::Failure& failure) {
            if (fetchOnce(claim, range) >= 0) return true;
            failure = ui::Failure::of(dw_1->view());
            return false;
        },
        [&reconnected](const QString& text) { reconnected = text; });
    if (!fetched) return;
    undo_.reset();
    // An empty range (or one whose start is after its end) says so, not just an empty grid.
    const QString none = dw_1->rowcount() == 0 ? QStringLiteral("没有符合条件的记录。") : QString();
    showStatus(reconnected.isEmpty() ? none : reconnected + none);
}

long SupplementWindow::fetchOnce(ConnectionClaim& claim, const std::vector<Value>& range) {
    UnitOfWork unit(claim);
    dw_1->settransobject(sqlca());
    GridProgress progress(this, dw_1->view(), QStringLiteral("正在检索…"), 0, false);
    const long found = dw_1->retrieve(range);
    if (found >= 0) unit.commit();  // ends the read: a later save sees the database as it is then
    return found;
}

void SupplementWindow::replaceWithText(const ui::DropDownListBox* source, const std::string& column) {
    replaceColumn(column, Value(source->text().toStdString()));
}

void SupplementWindow::replaceWithNumber(const ui::SingleLineEdit* source, const std::string& column) {
    const NDecimal thbl = entryNumber(source->text(), column);
    if (thbl) replaceColumn(column, Value(*thbl));
}

void SupplementWindow::replaceWithDateTime(uo_comctl_datetime* source, const std::string& column) {
    replaceColumn(column, toValue(source->of_getdate()));
}

// Costs, prices and coefficients are an owner's to change (or a clerk's with 店长授权).
bool SupplementWindow::mayChangePrices(const QString& what) {
    return admin::allowed(this, admin::Right::ChangePrices, what);
}

void SupplementWindow::replaceColumn(const std::string& column, const Value& thbl) {
    if (model::isPriceColumn(column) && !mayChangePrices(QStringLiteral("修改") + columnLabel(column))) return;
    const long addrow = dw_1->rowcount();
    auto before = dw_1->view().snapshot();
    Working working(working_);
    ui::Progress progress(this, QStringLiteral("正在替换") + columnLabel(column) + QStringLiteral("…"), addrow);
    // A run of rows at a time: the value is converted once per run, and the
    // progress dialog still moves (and answers a cancel) between runs.
    constexpr long kRunRows = 16384;
    for (long xhbl = 1; xhbl <= addrow; xhbl += kRunRows) {
        if (!progress.step(xhbl - 1)) return dw_1->view().restore(*before);
        if (dw_1->setitems(xhbl, std::min(addrow, xhbl + kRunRows - 1), column, thbl) != 1) {
            dw_1->view().restore(*before);
            return notice(QStringLiteral("第") + number(dw_1->view().lastProblem().row) + QStringLiteral("行") +
                          columnLabel(column) + QStringLiteral("无法替换：") + failureText(dw_1->view()));
        }
    }
    undo_ = std::move(before);
}

bool SupplementWindow::mayComputeWithMissingInputs() {
    const MissingInputs missing = rowsMissingPriceInputs(dw_1->view());
    if (missing.empty()) return true;
    QStringList parts;
    if (!missing.stonePrice.empty()) parts << rowList(missing.stonePrice) + QStringLiteral("缺少石价");
    if (!missing.goldPrice.empty()) parts << rowList(missing.goldPrice) + QStringLiteral("缺少金进价");
    return ui::ask(this, parts.join(QStringLiteral("，")) + QStringLiteral("，仍要计算吗？"));
}

bool SupplementWindow::maySaveUncomputedRows() {
    const std::vector<long> stale = rowsNotRecomputed(dw_1->view());
    if (stale.empty()) return true;
    return ui::ask(this, QStringLiteral("有") + number(long(stale.size())) +
                             QStringLiteral("行修改后尚未重新计算，仍要存盘吗？"));
}

void SupplementWindow::computePrices(ComputeOutcome (*pass)(engine::DataView&, const RowProgress&)) {
    if (!mayComputeWithMissingInputs() || !mayChangePrices(QStringLiteral("计算价格"))) return;
    auto before = dw_1->view().snapshot();
    Working working(working_);
    ui::Progress progress(this, QStringLiteral("正在计算…"), dw_1->rowcount());
    const ComputeOutcome outcome = pass(dw_1->view(), [&progress](long done) { return progress.step(done); });
    if (outcome.ok()) {
        undo_ = std::move(before);
        return;
    }
    dw_1->view().restore(*before);  // all rows or none
    if (outcome.failedRow == 0) return;  // cancelled
    const QString row = QStringLiteral("第") + number(outcome.failedRow) + QStringLiteral("行");
    if (outcome.failedColumn.empty())
        notice(row + QStringLiteral("数值过大，无法计算。"));
    else
        notice(row + columnLabel(outcome.failedColumn) + QStringLiteral("无法存入。"));
}

void SupplementWindow::undoColumnOperation() {
    if (!undo_ || working_) return;
    dw_1->view().restore(*undo_);
    undo_.reset();
}

void SupplementWindow::printTags() {
    std::set<long> chosen;
    for (const QModelIndex& index : dw_1->table()->selectionModel()->selectedIndexes()) chosen.insert(dw_1->rowOf(index));
    // A click on a cell selects it: ask whether that selection is meant, or every row.
    const long all = dw_1->rowcount();
    if (!chosen.empty() && long(chosen.size()) < all) {
        const auto answer = ui::askOrCancel(this, QStringLiteral("只打印所选") + number(long(chosen.size())) +
                                                      QStringLiteral("行的标签吗？选“否”打印全部") + number(all) +
                                                      QStringLiteral("行。"));
        if (answer == ui::Dialogs::Choice::Cancel) return;
        if (answer == ui::Dialogs::Choice::No) chosen.clear();
    }
    if (chosen.empty())
        for (long row = 1; row <= all; ++row) chosen.insert(row);
    long unsaved = 0;
    for (long row : chosen) unsaved += dw_1->isModified(row) ? 1 : 0;
    if (unsaved > 0)
        return notice(QStringLiteral("有") + number(unsaved) +
                      QStringLiteral("行修改尚未存盘，标签上的售价须是存盘的售价：请先存盘再打印标签。"));
    stock::printTags(this, stock::itemsFromGrid(dw_1->view(), std::vector<long>(chosen.begin(), chosen.end())));
}

void SupplementWindow::saveRows() {
    if (!maySaveUncomputedRows()) return;
    // Every changed cost, price or coefficient, recorded with the save.
    const std::vector<admin::AuditEntry> priceChanges =
        admin::changedRows(dw_1->view(), admin::kPriceChange, &model::isPriceColumn);
    if (!priceChanges.empty() && !mayChangePrices(QStringLiteral("保存价格修改"))) return;
    Working working(working_);
    const long rows = dw_1->modifiedCount();
    QString reconnected;
    std::vector<std::string> sold;
    // A failed save leaves nothing in the database, and every row keeps its
    // changes so the operator can correct them and save again.
    const bool saved = ui::runClaimed(
        this, "存盘",
        [&](ConnectionClaim& claim, ui::Failure& failure) { return saveOnce(claim, rows, priceChanges, sold, failure); },
        [&reconnected](const QString& text) { reconnected = "\n" + text; });
    if (!saved) return;
    dw_1->resetupdate();
    undo_.reset();
    showStatus(QStringLiteral("已存盘") + number(rows) + QStringLiteral("行") + soldPart(sold) + QStringLiteral("，") +
               QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + reconnected);
}

std::vector<std::string> SupplementWindow::modifiedKeys() const {
    std::vector<std::string> keys;
    for (long row = 1; row <= dw_1->rowcount(); ++row)
        if (dw_1->isModified(row)) keys.push_back(dw_1->getitemstring(row, "zsh").value_or(""));
    return keys;
}

// A save writes only the columns it changed, so an item sold at a counter
// since the fetch stays sold; the items saved that are sold by the end of the
// save are read in its unit of work, for the status line to name. The save's
// audit rows go in the same unit, before the commit.
bool SupplementWindow::saveOnce(ConnectionClaim& claim, long rows, const std::vector<admin::AuditEntry>& audit,
                                std::vector<std::string>& soldMeanwhile, ui::Failure& failure) {
    if (auto why = databaseFilesReplaced(sqlca()))
        return failure.why = QString::fromStdString(messages::fileFaultText(*why)), false;
    UnitOfWork unit(claim);
    GridProgress progress(this, dw_1->view(), QStringLiteral("正在存盘…"), rows, true);
    const std::vector<std::string> keys = modifiedKeys();
    if (dw_1->update() != 1 || !writeAudit(audit, failure)) {
        if (failure.why.isEmpty()) failure = ui::Failure::of(dw_1->view());
        const DbStatus undone = unit.rollback();
        if (!undone.ok())
            failure.why += QStringLiteral("\n回滚失败：") + QString::fromStdString(undone.error().firstLine());
        return false;
    }
    const DbStatus read = model::soldAmong(claim.transaction(), dw_1->def().table, keys, soldMeanwhile);
    if (!read.ok()) {
        failure = ui::Failure::of(QStringLiteral("不能读取货品的销售状态，没有存入任何记录。"), read.error());
        return false;  // the unit rolls back
    }
    const DbStatus committed = unit.commit();
    if (committed.ok()) return true;
    failure = ui::Failure::of(QStringLiteral("提交失败，没有存入任何记录。"), committed.error());
    return false;
}

// The save's audit rows, in its unit of work before the commit.
bool SupplementWindow::writeAudit(const std::vector<admin::AuditEntry>& audit, ui::Failure& failure) {
    const DbStatus s = admin::audit(sqlca(), audit);
    if (!s.ok()) failure = ui::Failure::of(QStringLiteral("不能写入操作记录，没有存入任何记录。"), s.error());
    return s.ok();
}

void SupplementWindow::closeEvent(QCloseEvent* event) {
    if (working_ || !ui::mayDropUnsaved(this, dw_1->modifiedCount())) return event->ignore();
    ui::Window::closeEvent(event);
}

NDecimal SupplementWindow::entryNumber(const QString& text, const std::string& column) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (dw_1->rowcount() == 0 ||
            ui::ask(this, columnLabel(column) + QStringLiteral("为空，将整列置为0吗？")))
            return Decimal(0);
        return std::nullopt;
    }
    const NDecimal value = Decimal::parse(trimmed.toStdString());
    const engine::ResultColumn* target = dw_1->def().column(column);
    if (value && (!target || value->fits(target->precision, target->scale))) return value;
    notice(QStringLiteral("请输入有效的数字：") + QString::fromStdString(excerpt(text.toStdString())));
    return std::nullopt;
}

QString SupplementWindow::columnLabel(const std::string& column) const {
    return QString::fromStdString(dw_1->def().labelOf(column));
}

void SupplementWindow::notice(const QString& text) { ui::notice(this, text); }

void SupplementWindow::showStatus(const QString& text) { st_status->setText(text); }

QString SupplementWindow::statusText() const { return st_status->text(); }

}  // namespace vandra::supplement
