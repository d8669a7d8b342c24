#include "supplement_window.h"


#include "controls/uo_comctl_datetime.h"
#include "db/file_guard.h"
#include "db/transaction.h"
#include "engine/dataview.h"
#include "ui/datawindow.h"
#include "ui/dialogs.h"
#include "ui/progress.h"

namespace vandra::supplement {
namespace {

const QString kNotice = QStringLiteral("提示：");

QString number(long long n) { return QString::number(n); }

// Shows the wait cursor while a single database call runs.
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

QString failureText(const engine::DataView& dw) {
    const std::string& own = dw.lastError();
    return QString::fromStdString(own.empty() ? sqlca().sqlerrtext : own);
}

}  // namespace

void SupplementWindow::fillLists(const std::vector<CodeListFill>& tables) {
    QStringList failures;
    {
        engine::DataStore store;
        for (const CodeListFill& table : tables) {
            store.setDataObject(table.definition);
            store.settransobject(sqlca());
            if (store.retrieve() < 0) {
                failures << failureText(store);
                sqlca().rollback();  // a failed statement must not leave the connection unusable
                continue;
            }
            const long czyhs = store.rowcount();
            for (long xhbl = 1; xhbl <= czyhs; ++xhbl)
                for (const auto& [column, ddlb] : table.lists)
                    ddlb->additem(QString::fromStdString(store.getitemstring(xhbl, column).value_or("")));
        }
    }
    dw_1->settransobject(sqlca());
    if (!failures.isEmpty()) notice(failures.join(QLatin1Char('\n')));
}

void SupplementWindow::fetchDateRange(uo_comctl_datetime* from, uo_comctl_datetime* to) {
    NDate ld_date;
    from->of_getdate(ld_date);
    const NDateTime ldt_beg = dateTimeOf(ld_date, Time{0, 0, 0});
    to->of_getdate(ld_date);
    const NDateTime ldt_end = dateTimeOf(ld_date, Time{23, 59, 59});

    dw_1->settransobject(sqlca());
    long found;
    {
        GridProgress progress(this, *dw_1, QStringLiteral("正在检索…"), 0, false);
        found = dw_1->retrieve({toValue(ldt_beg), toValue(ldt_end)});
    }
    if (found < 0) {
        const QString why = failureText(*dw_1);
        sqlca().rollback();
        notice(why);
    }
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

void SupplementWindow::replaceColumn(const std::string& column, const Value& thbl) {
    const long addrow = dw_1->rowcount();
    ui::Progress progress(this, QStringLiteral("正在替换") + columnLabel(column) + QStringLiteral("…"), addrow);
    for (long xhbl = 1; xhbl <= addrow; ++xhbl) {
        if (!progress.step(xhbl - 1)) return;
        if (dw_1->setitem(xhbl, column, thbl) != 1) {
            notice(QStringLiteral("第") + number(xhbl) + QStringLiteral("行") + columnLabel(column) +
                   QStringLiteral("无法替换：") + failureText(*dw_1));
            return;
        }
    }
}

void SupplementWindow::computePrices(ComputeOutcome (*pass)(engine::DataView&, const RowProgress&)) {
    ui::Progress progress(this, QStringLiteral("正在计算…"), dw_1->rowcount());
    const ComputeOutcome outcome = pass(*dw_1, [&progress](long done) { return progress.step(done); });
    if (outcome.failedRow == 0) return;
    const QString row = QStringLiteral("第") + number(outcome.failedRow) + QStringLiteral("行");
    if (outcome.failedColumn.empty())
        notice(row + QStringLiteral("数值过大，无法计算。"));
    else
        notice(row + columnLabel(outcome.failedColumn) + QStringLiteral("无法存入：") +
               QString::fromStdString(outcome.error));
}

void SupplementWindow::saveRows() {
    if (auto why = databaseFilesReplaced(sqlca())) return notice(QString::fromStdString(*why));
    engine::DataView& rows = *dw_1;  // the grid's update() is the data view's, not the widget's repaint
    QString why;
    {
        GridProgress progress(this, rows, QStringLiteral("正在存盘…"), rows.modifiedCount(), true);
        if (rows.update() == 1) {
            if (sqlca().commit() == 0) {
                rows.resetupdate();
                return;
            }
            why = QString::fromStdString(sqlca().sqlerrtext);
        } else {
            why = failureText(rows);
        }
        // Nothing of a failed save stays in the database, and every row keeps
        // its changes so the operator can correct them and save again.
        sqlca().rollback();
    }
    notice(why);
}

NDecimal SupplementWindow::entryNumber(const QString& text, const std::string& column) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return Decimal(0);
    const NDecimal value = Decimal::parse(trimmed.toStdString());
    const engine::ResultColumn* target = dw_1->def().column(column);
    if (value && (!target || value->fits(target->precision, target->scale))) return value;
    notice(QStringLiteral("请输入有效的数字：") + text);
    return std::nullopt;
}

QString SupplementWindow::columnLabel(const std::string& column) const {
    const engine::DisplayColumn* shown = dw_1->def().displayOf(column);
    return QString::fromStdString(shown && !shown->label.empty() ? shown->label : column);
}

void SupplementWindow::notice(const QString& text) { ui::messagebox(this, kNotice, text); }

}  // namespace vandra::supplement
