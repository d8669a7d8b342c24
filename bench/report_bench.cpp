// The owner's reports at full size: each report shown through the real
// window (query, grid and chart), beside the same aggregate SELECT read whole
// through the raw driver; and a repricing of every unsold item of one
// material through the program's unit of work, beside the raw driver's
// UPDATE of the same rows with the same new prices. Runs after the stock and
// sales benchmarks, so both item tables and the sales are filled.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "admin/reports/repricing.h"
#include "admin/reports/sales_report.h"
#include "admin/reports/stock_reports.h"
#include "admin/reports/win_bb.h"
#include "bench/measure.h"
#include "bench/raw_odbc.h"
#include "bench/report_bench.h"
#include "bench/report_seed.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/engine/dataview.h"
#include "runtime/ui/data_grid.h"
#include "tests/support/testdb.h"

namespace vandra::bench {
namespace {

const char* kConnect = "DSN=ormul;UID=dba;PWD=73461";

// The query's own SQL on the raw driver, its parameters bound as text
// (date-times as timestamps), read whole.
long rawRead(RawConnection& c, const engine::Query& q) {
    std::vector<std::string> texts;
    std::vector<bool> stamps, nulls;
    for (const Value& v : q.params) {
        const auto* at = std::get_if<DateTime>(&v);
        const auto* number = std::get_if<Decimal>(&v);
        texts.push_back(at ? at->toString() : number ? number->toString() : asText(v).value_or(""));
        stamps.push_back(at != nullptr);
        nulls.push_back(isNull(v));
    }
    RawStatement st(c, q.sql);
    st.execute(texts, stamps, nulls);
    return fetchAll(st);
}

struct Report {
    const char* name;
    int report, group;
    std::vector<engine::Query> queries;
};

bool benchReport(win_bb& w, RawConnection& c, const Report& r, long rows) {
    w.findChild<QComboBox*>("reportList")->setCurrentIndex(r.report);
    w.findChild<QComboBox*>("groupList")->setCurrentIndex(r.group);
    QCoreApplication::processEvents();
    const double program = seconds([&] {
        w.findChild<QPushButton*>("showButton")->click();
        QCoreApplication::processEvents();
    });
    long plain = 0;
    const double baseline = seconds([&] {
        for (const engine::Query& q : r.queries) plain += rawRead(c, q);
    });
    if (w.reportGrid()->rowcount() <= 0 || plain <= 0) {
        std::fprintf(stderr, "%s: %ld rows shown, %ld read raw: %s\n", r.name, w.reportGrid()->rowcount(), plain,
                     w.reportGrid()->lastError().c_str());
        return false;
    }
    report(r.name, rows, program, baseline);
    return true;
}

// Gives every item of `table` whose number ends in `digit` the material
// "足金", so that one repricing touches a known share of the stock.
bool markMaterial(const char* table, const char* digit) {
    const std::string sql = std::string("UPDATE ") + table + " SET cl = ?, zl = 5, jj = 400, fy = 20, xs = 1.5, zk = 0.9 "
                            "WHERE substr(zsh, length(zsh), 1) = ?";
    if (sqlca().execute(sql, {ColumnType::Text, ColumnType::Text}, {Value(std::string("足金")), Value(std::string(digit))}) != 0 ||
        sqlca().commit() != 0) {
        std::fprintf(stderr, "marking %s: %s\n", table, sqlca().sqlerrtext().c_str());
        return false;
    }
    return true;
}

// The repricing as the window runs it (the preview in one unit of work, the
// stored repricing in another), beside the raw driver's UPDATE of the same
// items to the same prices.
bool benchRepricing() {
    if (!markMaterial("gj", "2") || !markMaterial("xql", "3")) return false;
    const std::vector<reports::MaterialPrice> prices = {{"足金", *Decimal::parse("452.5")}};
    reports::RepricingPlan plan;
    bool changed = false;
    DbStatus status = DbStatus::done();
    double preview = 0, store = 0;
    const double program = seconds([&] {
        preview = seconds([&] {
            UnitOfWork unit(sqlca(), "重新定价");
            status = reports::planRepricing(unit.transaction(), prices, plan);
            if (status.ok()) status = unit.commit();
        });
        if (!status.ok()) return;
        store = seconds([&] {
            UnitOfWork unit(sqlca(), "重新定价");
            status = reports::applyRepricing(unit.transaction(), prices, plan, changed);
            if (status.ok()) status = unit.commit();
        });
    });
    if (!status.ok() || plan.items.empty()) {
        std::fprintf(stderr, "repricing: %zu items, %s\n", plan.items.size(), status.error().text.c_str());
        return false;
    }
    RawConnection c(kConnect);
    const double baseline = seconds([&] {
        RawStatement gj(c, "UPDATE gj SET jj = ?, jg = ?, sj = ?, sy = ? WHERE zsh = ?");
        RawStatement xql(c, "UPDATE xql SET jj = ?, jg = ?, sj = ?, sy = ? WHERE zsh = ?");
        auto text = [](const NDecimal& d) { return d ? d->toString() : std::string("0"); };
        for (const reports::RepricedItem& item : plan.items)
            (item.lb == "gj" ? gj : xql)
                .execute({text(item.after.jj), text(item.after.jg), text(item.after.sj), text(item.after.sy), item.zsh});
        c.commit();
    });
    std::printf("%-16s %zu items repriced: preview %.2f s, stored with their audit rows %.2f s\n", "repricing",
                plan.items.size(), preview, store);
    report("repricing", long(plan.items.size()), program, baseline);
    return true;
}

}  // namespace

bool benchReports(long rows) {
    const Dialect& d = sqlca().dialect();
    const Date today = Date::today();
    const DateTime from(Date{2000, 1, 1}, Time{0, 0, 0}), to(Date{2099, 12, 31}, Time{23, 59, 59});
    const std::vector<Report> all = {
        {"stock summary", 0, 1, {reports::stockSummaryQuery(reports::StockGroup::Material, d)}},
        {"stock by table", 0, 0, {reports::stockSummaryQuery(reports::StockGroup::Table, d)}},
        {"stock age", 1, 0, {reports::stockAgeQuery(today, d), reports::slowestItemsQuery(today, 100, d)}},
        {"sales per day", 2, 0, {reports::salesQuery(reports::SalesGroup::Day, from, to, d)}},
    };
    win_bb w;
    w.openWindow();
    w.findChild<QLineEdit*>("fromDateField")->setText(QStringLiteral("2000-01-01"));
    w.findChild<QLineEdit*>("toDateField")->setText(QStringLiteral("2099-12-31"));
    RawConnection c(kConnect);
    for (const Report& r : all)
        if (!benchReport(w, c, r, rows)) return false;
    w.close();
    return benchRepricing();
}

bool benchReportsAlone(long items) {
    costs().size = items;
    test::connectFresh();
    std::printf("vandra report benchmark: %ld items, %ld sales on %s\n", items, items / 10, test::driverName());
    std::fflush(stdout);
    bool seeded = false;
    const double seeding = seconds([&] { seeded = seedReportData(items); });
    if (!seeded) return false;
    std::printf("%-16s %ld items and %ld sales written in %.1f s\n", "seeding", items, items / 10, seeding);
    return benchReports(items);
}

}  // namespace vandra::bench
