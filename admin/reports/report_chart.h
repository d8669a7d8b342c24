#pragma once
// The charts beside the report tables (Qt Charts): bars per group of one or
// more figures of a grid (takings and profit per day, cost per age band),
// and the same as a chart to a PNG image or a PDF page.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QChart;
class QChartView;

namespace vandra::ui {
class DataGrid;
}

namespace vandra::reports {

// One bar series of a chart: its legend and the grid column it shows.
struct ChartFigure {
    QString legend;
    std::string column;
};

// Replaces the chart of `view` with bars of the figures for every row of
// `grid`, labelled as the grid shows the row's `labelColumn`.
void showBars(QChartView* view, const QString& title, const ui::DataGrid& grid, const std::string& labelColumn,
              const std::vector<ChartFigure>& figures);

// The chart as an image (".png") or a PDF page (".pdf", the default for any
// other name); false when the file could not be written.
bool writeChart(QChartView* view, const QString& path);

}  // namespace vandra::reports
