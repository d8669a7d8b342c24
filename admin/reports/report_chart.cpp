#include "admin/reports/report_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>
#include <QValueAxis>

#include "runtime/ui/data_grid.h"

namespace vandra::reports {
namespace {

// The row's label as the grid shows it (code words such as 挂件 included).
QString shownLabel(const ui::DataGrid& grid, long row, const std::string& column) {
    const QModelIndex cell = grid.cellOf(row, column);
    return cell.isValid() ? grid.table()->model()->data(cell).toString() : QString();
}

}  // namespace

void showBars(QChartView* view, const QString& title, const ui::DataGrid& grid, const std::string& labelColumn,
              const std::vector<ChartFigure>& figures) {
    auto* series = new QBarSeries;
    QStringList categories;
    for (long row = 1; row <= grid.rowcount(); ++row) categories << shownLabel(grid, row, labelColumn);
    for (const ChartFigure& f : figures) {
        // All values in one append: one change for the chart to follow, not one a bar.
        QList<qreal> values;
        values.reserve(qsizetype(grid.rowcount()));
        for (long row = 1; row <= grid.rowcount(); ++row)
            values << std::stod(grid.getitemdecimal(row, f.column).value_or(Decimal(0)).toString());
        auto* set = new QBarSet(f.legend);
        set->append(values);
        series->append(set);
    }
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    // A label is shown whole (a band such as 181至365天 cut to "181至..." says
    // nothing); where many bars share the width, the labels are slanted.
    axisX->setTruncateLabels(false);
    if (categories.size() > 4) axisX->setLabelsAngle(-45);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    axisY->applyNiceNumbers();  // ticks at round figures (10000, 20000), not at fifths of the tallest bar
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    QChart* old = view->chart();
    view->setChart(chart);  // the view owns the new chart; the old one goes
    delete old;
}

bool writeChart(QChartView* view, const QString& path) {
    if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        QImage image(view->size() * 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        view->render(&painter);
        painter.end();
        return image.save(path, "PNG");
    }
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    view->render(&painter);
    return painter.end();
}

}  // namespace vandra::reports
