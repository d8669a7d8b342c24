/*
 * Drives the win_bcsj_xql window through four operator actions and times each one until the window
 * has handled its queued events and repainted: the fetch button, scrolling the grid to its end,
 * replacing the xs column from a line edit, and changing one cell. The fetch result is checked
 * against `rows` before anything else, because later steps address the last row by that number.
 * The replace is checked on that last row. Only the fetch and replace times go to record(), which
 * keeps them per row under the current run size.
 */
#include "bench/fluid_bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <cstdio>

#include "controls/uo_comctl_datetime.h"
#include "bench/measure.h"
#include "tests/support/gui.h"
#include "runtime/ui/data_grid.h"
#include "supplement/win_bcsj_xql.h"

namespace vandra::bench {
namespace {

// Runs `work`, lets the window take the changes it was told of, and paints
// the whole window as the operator then sees it; milliseconds.
template <class F>
double shownAfter(QWidget& window, F&& work) {
    // seconds() settles the heap before starting its clock, so the time excludes that. The result
    // is scaled from seconds to milliseconds.
    return 1000 * seconds([&] {
               work();
               QApplication::processEvents();
               // repaint() paints synchronously, so the paint is inside the timed span rather than
               // deferred to a later event.
               window.repaint();
           });
}

}  // namespace

bool benchFluidGrid(long rows) {
    test::ScriptedDialogs dialogs;
    win_bcsj_xql w;
    w.openWindow();
    w.show();
    // Lets the first layout and paint finish here so they do not fall into the fetch timing.
    QApplication::processEvents();
    w.findChild<uo_comctl_datetime*>("uo_1")->of_setdate(Date{2024, 1, 1});
    w.findChild<uo_comctl_datetime*>("uo_2")->of_setdate(Date{2024, 1, 31});
    auto* dw = w.findChild<ui::DataGrid*>("dw_1");
    const double fetch = shownAfter(w, [&] { w.findChild<QPushButton*>("cb_1")->click(); });
    if (dw->rowcount() != rows) {
        std::fprintf(stderr, "window fetch gave %ld rows: %s\n", dw->rowcount(), dw->lastError().c_str());
        return false;
    }
    const double scroll = shownAfter(w, [&] { dw->table()->scrollToBottom(); });
    w.findChild<QLineEdit*>("sle_xs")->setText(QStringLiteral("1.9"));
    const double replace = shownAfter(w, [&] { w.findChild<QPushButton*>("cb_xs")->click(); });
    // Row number `rows` is the last row, since the grid's rows are counted from 1.
    if (dw->getitemdecimal(rows, "xs") != Decimal::parse("1.9")) {
        std::fprintf(stderr, "column replace did not reach the last row\n");
        return false;
    }
    const double totals = shownAfter(w, [&] { dw->setitem(rows, "fy", Value(Decimal(125))); });
    std::printf("%-16s window fetch %8.0f ms   scroll to end %6.1f ms   column replace %8.0f ms   "
                "totals after one change %6.1f ms\n",
                "shown grid", fetch, scroll, replace, totals);
    std::fflush(stdout);
    record("shown fetch", rows, fetch / 1000);
    record("shown replace", rows, replace / 1000);
    w.close();
    return true;
}

}  // namespace vandra::bench
