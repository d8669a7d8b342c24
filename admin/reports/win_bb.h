#pragma once
// The owner's reports ("报表"): 库存汇总 (the unsold stock grouped by a
// chosen column), 库龄 (the unsold stock by age, with the slowest items) and
// 销售统计 (sales per day, month, operator, workstation or payment method,
// returns netted). Each report fills its table and the chart beside it; the chart
// exports to PNG or PDF, the table from its context menu like every grid.
// "今日金价" opens the day's gold price.
#include "runtime/ui/work_window.h"

class QChartView;

namespace vandra {

class win_bb : public ui::WorkWindow {
    Q_OBJECT
public:
    win_bb();
    // The table of the report shown, and the chart beside it.
    ui::DataGrid* reportGrid() const;
    QChartView* chart() const { return reportChart; }

protected:
    void open() override;

private:
    void create();
    void onReportChosen();
    void onShow();
    void onExportChart();
    void onGoldPrice();
    void onClose();

    bool showStock();
    bool showAge();
    bool showSales();
    // Retrieves each grid's query in one read under a claim of the connection.
    bool retrieve(const std::vector<std::pair<ui::DataGrid*, engine::Query>>& reads);
    void chartStock();
    void chartAge();
    void chartSales();

    ui::DropDownListBox *reportList = nullptr, *groupList = nullptr;
    ui::SingleLineEdit *fromDateField = nullptr, *toDateField = nullptr;
    ui::CommandButton *showButton = nullptr, *exportChartButton = nullptr, *goldPriceButton = nullptr,
                      *closeButton = nullptr;
    ui::DataGrid *stockGrid = nullptr, *ageGrid = nullptr, *slowItemsGrid = nullptr, *salesGrid = nullptr;
    QChartView* reportChart = nullptr;
};

}  // namespace vandra
