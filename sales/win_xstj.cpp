/*
 * Lists the sales and returns between two typed dates and reports their counts and net amount.
 * Both dates start as today, and open runs the query at once. onShow turns the dates into a
 * whole-day range and retrieves the rows into the grid in a unit of work of its own. Only a
 * successful read leads to reportTotals, which counts from the grid's rows.
 */
#include "sales/win_xstj.h"

#include "model/definitions.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/data_grid.h"
#include "sales/day_sales.h"

namespace vandra {

using W = win_xstj;

win_xstj::win_xstj() : WorkWindow(QStringLiteral("win_xstj"), QStringLiteral("今日销售"), 4000, 2400) { create(); }

void win_xstj::create() {
    label(QStringLiteral("fromDateLabel"), QStringLiteral("日期：从"), 40, 52, 300);
    fromDateField = field(QStringLiteral("fromDateField"), 350, 40, 440);
    label(QStringLiteral("toDateLabel"), QStringLiteral("至"), 810, 52, 90);
    toDateField = field(QStringLiteral("toDateField"), 910, 40, 440);
    showButton = command(QStringLiteral("showButton"), QStringLiteral("查  询"), 1400, 40, 320, 100, &W::onShow);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 1760, 40, 320, 100, &W::onClose);
    statusLine(40, 162, 3900);
    daySalesGrid = gridAt(QStringLiteral("daySalesGrid"), model::kDaySalesDefinition, 20, 260, 3960, 2120);
    const QString today = QString::fromStdString(Date::today().toString());
    fromDateField->setText(today);
    toDateField->setText(today);
    fromDateField->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    toDateField->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
}

// Opening runs the query straight away, so the window first shows today's sales.
void win_xstj::open() { onShow(); }
void win_xstj::onClose() { close(); }

void win_xstj::onShow() {
    NDateTime first, last;
    // The whole first day from 00:00:00 and the whole last day to 23:59:59.
    if (!readDate(fromDateField, Time{0, 0, 0}, first, true) || !readDate(toDateField, Time{23, 59, 59}, last, true))
        return;
    const DateTime from = *first, to = *last;
    const bool read = runClaimed("查询", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        // Points the grid at sqlca() before retrieving.
        daySalesGrid->settransobject(sqlca());
        // A negative result is a failed query; its message comes from the grid's and sqlca's last
        // errors.
        if (daySalesGrid->view().retrieveQuery(sales::daySalesQuery(from, to, sqlca().dialect())) < 0) {
            failure = ui::Failure::of(QString::fromStdString(daySalesGrid->lastError()), sqlca().lastError());
            return false;
        }
        return unit.commit().ok();  // ends the read
    });
    if (read) reportTotals();
}

void win_xstj::reportTotals() {
    long sales = 0, returns = 0;
    Decimal net = 0;
    for (long r = 1; r <= daySalesGrid->rowcount(); ++r) {
        (daySalesGrid->getitemstring(r, "lx") == std::optional<std::string>("XS") ? sales : returns) += 1;
        // net is the plain sum of je over all rows, with a missing je counting as 0.
        net = net + daySalesGrid->getitemdecimal(r, "je").value_or(0);
    }
    showStatus(QStringLiteral("销售") + QString::number(sales) + QStringLiteral("单，退货") + QString::number(returns) +
               QStringLiteral("单，净收入") + QString::fromStdString(net.toFixed(2)) + QStringLiteral("元。"));
}

}  // namespace vandra
