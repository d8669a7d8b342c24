/*
 * Builds the audit-trail search window, with a date range, operator code, action drop-down and
 * number field above a grid. Searching checks the ViewAudit right and builds a filter from the
 * fields. It retrieves the query from auditQuery, in the connection's dialect, into the grid
 * inside a claimed unit of work, then shows the row count or a no-records line.
 */
#include "admin/win_czrz.h"

#include "admin/audit.h"
#include "admin/audit_query.h"
#include "admin/rights.h"
#include "controls/uo_comctl_datetime.h"
#include "model/definitions.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/data_grid.h"

namespace vandra {

using W = win_czrz;

win_czrz::win_czrz() : WorkWindow(QStringLiteral("win_czrz"), QStringLiteral("操作记录"), 4400, 2600) { create(); }

void win_czrz::create() {
    label(QStringLiteral("fromDateLabel"), QStringLiteral("日期：从"), 40, 52, 280);
    fromDate = dateField<uo_comctl_datetime>(QStringLiteral("fromDate"), 330, 40, 420);
    label(QStringLiteral("toDateLabel"), QStringLiteral("至"), 770, 52, 90);
    toDate = dateField<uo_comctl_datetime>(QStringLiteral("toDate"), 870, 40, 420);
    label(QStringLiteral("operatorLabel"), QStringLiteral("工号："), 1340, 52, 200);
    operatorField = field(QStringLiteral("operatorField"), 1550, 40, 360);
    label(QStringLiteral("actionLabel"), QStringLiteral("操作："), 40, 162, 200);
    QStringList actions;
    // The action choices come from admin::actions(), in that order.
    for (const auto& a : admin::actions()) actions << QString::fromStdString(a);
    actionList = list(QStringLiteral("actionList"), 330, 150, 420, actions);
    label(QStringLiteral("numberLabel"), QStringLiteral("证书号："), 770, 162, 280);
    numberField = field(QStringLiteral("numberField"), 1060, 150, 560);
    searchButton = command(QStringLiteral("searchButton"), QStringLiteral("查  询"), 3000, 40, 320, 100, &W::onSearch);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 3360, 40, 320, 100, &W::onClose);
    statusLine(1700, 162, 2660);
    auditGrid = gridAt(QStringLiteral("auditGrid"), model::kAuditDefinition, 20, 260, 4360, 2320);
    // Enter in either text field searches, as the button does.
    onEnter(numberField, &W::onSearch);
    onEnter(operatorField, &W::onSearch);
}

void win_czrz::onClose() { close(); }

void win_czrz::onSearch() {
    // Checked on every search, so an operator without the right is offered owner authorisation
    // each time.
    if (!admin::allowed(this, admin::Right::ViewAudit, QStringLiteral("查看操作记录"))) return;
    NDate day;
    fromDate->of_getdate(day);
    // The from day starts at 00:00:00 and the to day ends at 23:59:59, so both end days are
    // included; the same day in both fields covers that whole day.
    const NDateTime from = dateTimeOf(day, Time{0, 0, 0});
    toDate->of_getdate(day);
    const NDateTime to = dateTimeOf(day, Time{23, 59, 59});
    // A date missing on either side stops the search.
    if (!from || !to) return notice(QStringLiteral("请选择日期。"));
    const admin::AuditFilter filter{*from, *to, operatorField->text().trimmed().toStdString(),
                                    actionList->text().toStdString(), numberField->text().trimmed().toStdString()};
    const bool read = runClaimed("查询", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        // The grid is bound to the connection before each retrieve.
        auditGrid->settransobject(sqlca());
        if (auditGrid->view().retrieveQuery(admin::auditQuery(filter, sqlca().dialect())) < 0)
            return failure = ui::Failure::of(auditGrid->view()), false;
        unit.commit();
        return true;
    });
    if (read)
        showStatus(auditGrid->rowcount() == 0 ? QStringLiteral("没有符合条件的记录。")
                                              : QStringLiteral("共") + QString::number(auditGrid->rowcount()) +
                                                    QStringLiteral("条记录。"));
}

}  // namespace vandra
