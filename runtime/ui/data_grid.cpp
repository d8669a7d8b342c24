#include "runtime/ui/data_grid.h"

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "runtime/ui/grid_export.h"
#include "runtime/ui/grid/dropsources.h"
#include "runtime/ui/grid/gridmodel.h"
#include "runtime/ui/grid/gridtable.h"
#include "runtime/ui/grid/totalsline.h"

namespace vandra::ui {

// The pieces of a grid, top to bottom: the table of rows (with its frozen
// columns), the totals line, the sideways scroll bar shared by both.
struct DataGrid::Parts {
    explicit Parts(const engine::DataView& view) : drops(view) {}
    grid::DropSources drops;
    grid::GridModel* model = nullptr;
    grid::GridTable* table = nullptr;
    grid::TotalsLine* totals = nullptr;
    QScrollBar* sideways = nullptr;
};

DataGrid::DataGrid(QWidget* parent, const QString& name, const std::string& definitionName)
    : QWidget(parent),
      view_(std::make_unique<engine::DataView>(definitionName)),
      p(std::make_unique<Parts>(*view_)) {
    setObjectName(name);
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);  // the window's extra room goes to the grid
    p->model = new grid::GridModel(*view_, &p->drops, this, this);
    p->table = new grid::GridTable(*p->model, this);
    p->totals = new grid::TotalsLine(*p->table, *p->model, this);
    p->sideways = new QScrollBar(Qt::Horizontal, this);
    grid::mirrorScrollBar(*p->table->horizontalScrollBar(), *p->sideways);
    layOut();
    setFocusProxy(p->table);
    applyDefinition();
    connect(p->model, &grid::GridModel::definitionChanged, this, &DataGrid::applyDefinition);
    view_->setAcceptTextHandler([this] { return p->table->acceptOpenEditor(); });
    offerExport();
}

// Every grid offers the export on its context menu: the rows as shown, to a
// workbook or a CSV file named after the window and the day.
void DataGrid::offerExport() {
    auto* exportAction = new QAction(QStringLiteral("导出…"), this);
    exportAction->setObjectName(QStringLiteral("act_export"));
    connect(exportAction, &QAction::triggered, this, [this] {
        accepttext();
        QWidget* w = window();
        exportGrid(w, *this, w->windowTitle() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    });
    p->table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Opened where the pointer is: the request may come from the frozen columns as well.
    connect(p->table, &QWidget::customContextMenuRequested, this, [this, exportAction] {
        QMenu menu(this);
        menu.addAction(exportAction);
        menu.exec(QCursor::pos());
    });
}

DataGrid::~DataGrid() {
    // The model listens to the data view: it must go before the view does.
    view_->setAcceptTextHandler({});
    delete p->table;
    delete p->totals;
    delete p->model;
}

void DataGrid::layOut() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(p->table, 1);
    column->addWidget(p->totals);
    column->addWidget(p->sideways);
}

void DataGrid::applyDefinition() {
    if (!view_->hasDefinition()) return;
    p->table->applyDefinition(def());
    p->totals->setFont(p->table->font());
    p->totals->placeTotals();
}

QTableView* DataGrid::table() const { return p->table; }
QWidget* DataGrid::totalsLine() const { return p->totals; }
void DataGrid::setFrozenColumns(int count) { p->table->setFrozenColumns(count); }

}  // namespace vandra::ui
