/*
 * The report window lets the user pick one of three reports, with a grouping for two of them and a
 * date range for sales, and then fills that report's grid and draws bars from it in the chart
 * beside it. onReportChosen shows the report's grids and enables only the choices it takes. onShow
 * checks the right to read reports, runs the report's queries through retrieve in one unit of
 * work, and draws the chart only when the read succeeded. The chart can then be exported to a
 * file.
 */
#include "admin/reports/win_bb.h"

#include <QChartView>
#include <string>

#include "admin/reports/report_chart.h"
#include "admin/reports/report_definitions.h"
#include "admin/reports/report_rights.h"
#include "admin/reports/sales_report.h"
#include "admin/reports/stock_reports.h"
#include "admin/reports/win_jrjj.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/registry.h"

namespace vandra {

using W = win_bb;
using reports::SalesGroup;
using reports::StockGroup;

namespace {

const QStringList kReports = {QStringLiteral("库存汇总"), QStringLiteral("库龄"), QStringLiteral("销售统计")};
const QStringList kStockGroups = {QStringLiteral("类别"), QStringLiteral("材料"), QStringLiteral("品名"),
                                  QStringLiteral("厂名"), QStringLiteral("经销商")};
// In the order of reports::SalesGroup.
const QStringList kSalesGroups = {QStringLiteral("按日"), QStringLiteral("按月"), QStringLiteral("按操作员"),
                                  QStringLiteral("按工作站"), QStringLiteral("按付款方式")};
// How many of the slowest items the age report lists.
constexpr int kSlowItems = 100;

// Indexes of kReports, compared with reportList's current index. kStockGroups and kSalesGroups
// likewise follow the order of StockGroup and SalesGroup, so a group list index casts straight to
// the enum.
enum Report { Stock, Age, Sales };

}  // namespace

win_bb::win_bb() : WorkWindow(QStringLiteral("win_bb"), QStringLiteral("报表"), 4400, 2400) {
    // Runs before create(), which builds the grids from kStockSummary, kStockAge, kSlowItems and
    // kSalesSummary.
    reports::registerReportDefinitions();
    create();
}

void win_bb::create() {
    label(QStringLiteral("reportLabel"), QStringLiteral("报表"), 40, 52, 150);
    reportList = list(QStringLiteral("reportList"), 200, 40, 420, kReports);
    label(QStringLiteral("groupLabel"), QStringLiteral("分组"), 660, 52, 150);
    groupList = list(QStringLiteral("groupList"), 820, 40, 420, kStockGroups);
    label(QStringLiteral("fromDateLabel"), QStringLiteral("从"), 1280, 52, 90);
    fromDateField = field(QStringLiteral("fromDateField"), 1380, 40, 420);
    label(QStringLiteral("toDateLabel"), QStringLiteral("至"), 1830, 52, 90);
    toDateField = field(QStringLiteral("toDateField"), 1930, 40, 420);
    showButton = command(QStringLiteral("showButton"), QStringLiteral("查  询"), 2400, 40, 300, 100, &W::onShow);
    exportChartButton =
        command(QStringLiteral("exportChartButton"), QStringLiteral("导出图表"), 2740, 40, 360, 100, &W::onExportChart);
    goldPriceButton =
        command(QStringLiteral("goldPriceButton"), QStringLiteral("今日金价"), 3140, 40, 360, 100, &W::onGoldPrice);
    closeButton = command(QStringLiteral("closeButton"), QStringLiteral("返  回"), 3540, 40, 300, 100, &W::onClose);
    statusLine(40, 162, 4300);
    stockGrid = gridAt(QStringLiteral("stockGrid"), reports::kStockSummary, 20, 260, 2340, 2120);
    ageGrid = gridAt(QStringLiteral("ageGrid"), reports::kStockAge, 20, 260, 2340, 640);
    slowItemsGrid = gridAt(QStringLiteral("slowItemsGrid"), reports::kSlowItems, 20, 920, 2340, 1460);
    salesGrid = gridAt(QStringLiteral("salesGrid"), reports::kSalesSummary, 20, 260, 2340, 2120);
    reportChart = add<QChartView>(2400, 260, 1980, 2120);
    reportChart->setObjectName(QStringLiteral("reportChart"));
    reportChart->setRenderHint(QPainter::Antialiasing);

    const Date today = Date::today();
    // The sales range defaults to the first day of the current month through today.
    fromDateField->setText(QString::fromStdString(Date{today.year, today.month, 1}.toString()));
    toDateField->setText(QString::fromStdString(today.toString()));
    reportList->setCurrentIndex(Stock);
    groupList->setCurrentIndex(0);
    // The index is set before connecting, so no handler fires for it, and the initial layout comes
    // from the explicit call below.
    connect(reportList, &QComboBox::currentIndexChanged, this, [this] { onReportChosen(); });
    onReportChosen();
}

// For the age report this is ageGrid, not slowItemsGrid.
ui::DataGrid* win_bb::reportGrid() const {
    switch (reportList->currentIndex()) {
        case Age: return ageGrid;
        case Sales: return salesGrid;
        default: return stockGrid;
    }
}

void win_bb::open() {}
void win_bb::onClose() { close(); }
void win_bb::onGoldPrice() { ui::ref<win_jrjj>().open(); }

// Each report shows its own table and the choices it takes.
void win_bb::onReportChosen() {
    const int report = reportList->currentIndex();
    stockGrid->setVisible(report == Stock);
    ageGrid->setVisible(report == Age);
    slowItemsGrid->setVisible(report == Age);
    salesGrid->setVisible(report == Sales);
    // The group list is refilled per report. Age has no groups, so it is left empty with no
    // selection (-1) and disabled.
    groupList->clear();
    for (const QString& g : report == Sales ? kSalesGroups : report == Stock ? kStockGroups : QStringList())
        groupList->additem(g);
    groupList->setCurrentIndex(report == Age ? -1 : 0);
    groupList->setEnabled(report != Age);
    fromDateField->setEnabled(report == Sales);
    toDateField->setEnabled(report == Sales);
    showStatus({});
}

void win_bb::onShow() {
    // A user without the right gets no query and no chart.
    if (!reports::mayReadReports(this)) return;
    switch (reportList->currentIndex()) {
        case Age:
            if (showAge()) chartAge();
            break;
        case Sales:
            if (showSales()) chartSales();
            break;
        default:
            if (showStock()) chartStock();
    }
}

bool win_bb::retrieve(const std::vector<std::pair<ui::DataGrid*, engine::Query>>& reads) {
    // Every grid is read inside one unit of work on the claimed connection. The first grid that
    // fails stops the loop and fills `failure` with the grid's error and the connection's.
    return runClaimed("查询", [&](ConnectionClaim& claim, ui::Failure& failure) {
        UnitOfWork unit(claim);
        for (const auto& [grid, query] : reads) {
            grid->settransobject(sqlca());
            if (grid->view().retrieveQuery(query) < 0) {
                failure = ui::Failure::of(QString::fromStdString(grid->lastError()), sqlca().lastError());
                return false;
            }
        }
        return unit.commit().ok();  // ends the read
    });
}

bool win_bb::showStock() {
    // An index of -1 (no selection) falls back to 0, the first group.
    const auto group = StockGroup(std::max(0, groupList->currentIndex()));
    if (!retrieve({{stockGrid, reports::stockSummaryQuery(group, sqlca().dialect())}})) return false;
    showStatus(QStringLiteral("库存汇总：") + QString::number(stockGrid->rowcount()) + QStringLiteral("组。"));
    return true;
}

bool win_bb::showAge() {
    const Date today = Date::today();
    const Dialect& dialect = sqlca().dialect();
    // Both queries take the same day, so band membership and the ages listed agree.
    if (!retrieve({{ageGrid, reports::stockAgeQuery(today, dialect)},
                   {slowItemsGrid, reports::slowestItemsQuery(today, kSlowItems, dialect)}}))
        return false;
    showStatus(QStringLiteral("库龄按进货时间（无进货时间的按检验日期）计算到今天；下表列出库龄最长的") +
               QString::number(kSlowItems) + QStringLiteral("件。"));
    return true;
}

bool win_bb::showSales() {
    NDateTime first, last;
    // Times 00:00:00 and 23:59:59 make both chosen days fully inside the range.
    if (!readDate(fromDateField, Time{0, 0, 0}, first, true) || !readDate(toDateField, Time{23, 59, 59}, last, true))
        return false;
    if (*last < *first) {
        notice(QStringLiteral("结束日期早于开始日期，请重新输入。"));
        return false;
    }
    const auto group = SalesGroup(std::max(0, groupList->currentIndex()));
    if (!retrieve({{salesGrid, reports::salesQuery(group, *first, *last, sqlca().dialect())}})) return false;
    // The totals add je and ml over every group row, with a missing value counted as 0.
    Decimal takings = 0, profit = 0;
    for (long r = 1; r <= salesGrid->rowcount(); ++r) {
        takings = takings + salesGrid->getitemdecimal(r, "je").value_or(0);
        profit = profit + salesGrid->getitemdecimal(r, "ml").value_or(0);
    }
    QString margin;
    // The margin comes from the totals, not from the rows' mll. It is left out when takings are
    // zero to avoid dividing by zero. For example, takings 2000 and profit 500 give 100 × 500 /
    // 2000 = 25.00%.
    if (!takings.isZero())
        margin = QStringLiteral("，毛利率") +
                 QString::number(100 * std::stod(profit.toString()) / std::stod(takings.toString()), 'f', 2) +
                 QStringLiteral("%");
    showStatus(QStringLiteral("营业额") + QString::fromStdString(takings.toFixed(2)) + QStringLiteral("元，毛利") +
               QString::fromStdString(profit.toFixed(2)) + QStringLiteral("元") + margin +
               QStringLiteral("（已扣除退货）。"));
    return true;
}

void win_bb::chartStock() {
    // The bar categories come from column g, the group key, with one series for cost and one for
    // tag price.
    reports::showBars(reportChart, QStringLiteral("库存价值（按") + groupList->currentText() + QStringLiteral("）"),
                      *stockGrid, "g", {{QStringLiteral("成本"), "cb"}, {QStringLiteral("标价"), "sj"}});
}

void win_bb::chartAge() {
    // Only ageGrid is charted, by band b. The slowest items are not charted.
    reports::showBars(reportChart, QStringLiteral("库龄"), *ageGrid, "b", {{QStringLiteral("成本"), "cb"}});
}

void win_bb::chartSales() {
    // The bar categories are the group keys k, and the title names the chosen grouping.
    reports::showBars(reportChart, QStringLiteral("营业额与毛利（") + groupList->currentText() + QStringLiteral("）"),
                      *salesGrid, "k", {{QStringLiteral("营业额"), "je"}, {QStringLiteral("毛利"), "ml"}});
}

void win_bb::onExportChart() {
    // An empty chart, before any successful query, cannot be exported.
    if (!reportChart->chart() || reportChart->chart()->series().isEmpty())
        return notice(QStringLiteral("请先查询报表，再导出图表。"));
    QString path;
    // The suggested file name is the current report's name. Cancelling the dialog ends the export
    // silently.
    if (!ui::dialogs().fileSave(this, QStringLiteral("导出图表"), path, reportList->currentText(),
                                {QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("PDF 文件 (*.pdf)")}))
        return;
    if (!reports::writeChart(reportChart, path))
        return notice(QStringLiteral("图表未能写入文件：") + path);
    showStatus(QStringLiteral("图表已导出到") + path + QStringLiteral("。"));
}

}  // namespace vandra
