/*
 * Shows one item's history in a read-only grid. create builds the number label, the close button
 * and the grid once, at construction. showItem reads the events in a claimed connection inside a
 * unit of work, then refills the grid row by row.
 */
#include "admin/win_ll.h"

#include "admin/item_history.h"
#include "model/definitions.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/data_grid.h"

namespace vandra {

using W = win_ll;

namespace {
// Empty text becomes the default Value rather than an empty string, so a missing detail, number or
// workstation leaves its cell blank.
Value textValue(const std::string& s) { return s.empty() ? Value() : Value(s); }
}  // namespace

win_ll::win_ll() : WorkWindow(QStringLiteral("win_ll"), QStringLiteral("履历"), 3600, 1800) { create(); }

void win_ll::create() {
    numberLabel = label(QStringLiteral("numberLabel"), QString(), 40, 52, 2400);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 3200, 28, 320, 100, &W::onClose);
    historyGrid = gridAt(QStringLiteral("historyGrid"), model::kItemHistoryDefinition, 20, 160, 3560, 1620);
}

void win_ll::onClose() { close(); }

bool win_ll::showItem(const std::string& zsh) {
    std::vector<admin::HistoryEvent> events;
    const bool read = runClaimed("查询", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        const DbStatus s = admin::itemHistory(unit.transaction(), zsh, events);
        // On a failed read the failure carries the message and the error, and the unit is not
        // committed.
        if (!s.ok()) return failure = ui::Failure::of(QStringLiteral("不能读取履历。"), s.error()), false;
        unit.commit();
        return true;
    });
    // When the read fails, the label and the grid keep what they showed before.
    if (!read) return false;
    numberLabel->setText(QStringLiteral("证书号：") + QString::fromStdString(zsh));
    engine::DataView& v = historyGrid->view();
    v.reset();
    for (const auto& e : events) {
        // xh takes the row number insertrow returns, so the rows are numbered in the order the
        // events came.
        const long row = v.insertrow();
        v.setitem(row, "xh", Value(Decimal(row)));
        v.setitem(row, "sj", toValue(e.at));
        v.setitem(row, "sx", Value(e.what));
        v.setitem(row, "nr", textValue(e.detail));
        v.setitem(row, "gh", textValue(e.gh));
        v.setitem(row, "gzz", textValue(e.workstation));
    }
    v.resetupdate();  // a list to read, nothing to save
    // No events still counts as success: the grid is left empty and the status line says so.
    if (events.empty()) showStatus(QStringLiteral("没有这个证书号的记录。"));
    return true;
}

}  // namespace vandra
