#include "stock/win_dmb.h"

#include <QCloseEvent>
#include <QTableView>
#include <QTime>

#include "stock/code_tables.h"
#include "runtime/db/file_guard.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/messages/problem_text.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"

namespace vandra {

using W = win_dmb;

win_dmb::win_dmb() : StockWindow(QStringLiteral("win_dmb"), QStringLiteral("代码表维护"), 3400, 2400) { create(); }

void win_dmb::create() {
    QStringList tables;
    for (const auto& t : stock::codeTables()) tables << QString::fromUtf8(t.caption);
    st_1 = caption(QStringLiteral("st_1"), QStringLiteral("代码表："), 40, 52, 300, 64);
    ddlb_table = list(QStringLiteral("ddlb_table"), 350, 40, 560, tables);
    cb_1 = command(QStringLiteral("cb_1"), QStringLiteral("增  加"), 1000, 28, 320, 100, &W::cb_1_clicked);
    cb_2 = command(QStringLiteral("cb_2"), QStringLiteral("删  除"), 1340, 28, 320, 100, &W::cb_2_clicked);
    cb_3 = command(QStringLiteral("cb_3"), QStringLiteral("存  盘"), 1680, 28, 320, 100, &W::cb_3_clicked);
    cb_4 = command(QStringLiteral("cb_4"), QStringLiteral("返  回"), 2020, 28, 320, 100, &W::cb_4_clicked);
    statusLine(2380, 52, 1000);
    rowGrid(stock::codeTables().front().definition, 20, 160, 3360, 2220);
    connect(ddlb_table, &QComboBox::currentIndexChanged, this, [this](int i) { ddlb_table_selectionchanged(i); });
}

void win_dmb::ddlb_table_selectionchanged(int index) {
    if (index == shown_ || index < 0) return;
    dw_1->accepttext();
    if (!ui::mayDropUnsaved(this, dw_1->modifiedCount()) || !fetchTable(index)) {
        // The grid keeps its table: so does the list.
        const QSignalBlocker quiet(ddlb_table);
        ddlb_table->setCurrentIndex(shown_);
    }
}

bool win_dmb::fetchTable(int index) {
    ConnectionClaim claim(sqlca(), "检索");
    if (!claim.held()) return notice(QString::fromStdString(messages::busyText(claim.heldBy()))), false;
    UnitOfWork unit(claim);
    dw_1->view().setDataObject(stock::codeTables()[size_t(index)].definition);
    dw_1->settransobject(sqlca());
    if (dw_1->retrieve() < 0) {
        notice(failureText());
        dw_1->view().setDataObject(stock::codeTables()[size_t(shown_ < 0 ? 0 : shown_)].definition);
        return false;
    }
    unit.commit();
    shown_ = index;
    showStatus(QString());
    return true;
}

void win_dmb::cb_1_clicked() {
    if (shown_ < 0) return notice(QStringLiteral("请先选择代码表。"));
    dw_1->accepttext();
    const long row = dw_1->view().insertrow();
    QTableView* table = dw_1->table();
    const QModelIndex first = table->model()->index(int(row - 1), 0);
    table->setCurrentIndex(first);
    table->scrollTo(first);
    table->setFocus();  // typing starts editing the new row's first cell
}

void win_dmb::cb_2_clicked() {
    const QModelIndex current = dw_1->table()->currentIndex();
    if (!current.isValid()) return notice(QStringLiteral("请先选择要删除的行。"));
    dw_1->accepttext();
    dw_1->view().deleterow(long(current.row()) + 1);
}

void win_dmb::cb_3_clicked() {
    if (shown_ < 0) return;
    if (dw_1->accepttext() != 1) return;
    const long rows = dw_1->modifiedCount();
    if (rows == 0) return showStatus(QStringLiteral("没有需要存盘的修改。"));
    if (auto problem = stock::rowProblem(dw_1->view(), stock::codeTables()[size_t(shown_)].caption))
        return notice(QString::fromStdString(*problem));
    ConnectionClaim claim(sqlca(), "存盘");
    if (!claim.held()) return notice(QString::fromStdString(messages::busyText(claim.heldBy())));
    if (auto why = databaseFilesReplaced(sqlca())) return notice(QString::fromStdString(messages::fileFaultText(*why)));
    QString why;
    bool saved = saveOnce(claim, why);
    if (!saved && claim.recoverConnection()) saved = saveOnce(claim, why);  // the server dropped the connection
    if (!saved) return notice(why);
    dw_1->resetupdate();
    showStatus(QStringLiteral("已存盘") + QString::number(rows) + QStringLiteral("行，") +
               QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// One unit of work: every change or none.
bool win_dmb::saveOnce(ConnectionClaim& claim, QString& why) {
    UnitOfWork unit(claim);
    if (dw_1->update() != 1) {
        // The driver's words for a key another workstation has just taken.
        const bool taken = sqlca().connected() && sqlca().dialect().isDuplicateKey(sqlca().lastError());
        why = taken ? QStringLiteral("代码已存在（可能刚由其他工作站加入），没有存入任何修改：") + failureText()
                    : failureText();
        unit.rollback();
        return false;
    }
    const DbStatus committed = unit.commit();
    if (committed.ok()) return true;
    why = QStringLiteral("提交失败，没有存入任何修改：") + QString::fromStdString(committed.error().firstLine());
    return false;
}

void win_dmb::cb_4_clicked() { close(); }

void win_dmb::closeEvent(QCloseEvent* event) {
    dw_1->accepttext();
    if (!ui::mayDropUnsaved(this, dw_1->modifiedCount())) return event->ignore();
    ui::Window::closeEvent(event);
}

QString win_dmb::failureText() const {
    const std::string& own = dw_1->lastError();
    return QString::fromStdString(own.empty() ? sqlca().sqlerrtext : own);
}

}  // namespace vandra
