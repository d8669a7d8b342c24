#include "runtime/ui/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDate>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid_export.h"
#include "runtime/ui/grid/dropsources.h"
#include "runtime/ui/grid/findbar.h"
#include "runtime/ui/grid/frozenview.h"
#include "runtime/ui/grid/gridclipboard.h"
#include "runtime/ui/grid/gridmodel.h"
#include "runtime/ui/grid/gridtable.h"
#include "runtime/ui/grid/totalsline.h"
#include "runtime/ui/layout_memory.h"

namespace vandra::ui {

// The pieces of a grid, top to bottom: the table of rows (with its frozen
// columns), the totals line, the sideways scroll bar shared by both, the find bar.
struct DataGrid::Parts {
    explicit Parts(engine::DataView& view) : drops(view), pasteUndo(view) {}
    grid::DropSources drops;
    grid::PasteUndo pasteUndo;
    grid::GridModel* model = nullptr;
    grid::GridTable* table = nullptr;
    grid::TotalsLine* totals = nullptr;
    QScrollBar* sideways = nullptr;
    grid::FindBar* find = nullptr;
    QAction* exportAction = nullptr;
    std::string widthsFor;          // the definition whose widths the columns show
    std::vector<int> laidOutWidths;  // the widths that definition gives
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
    p->find = new grid::FindBar(*p->model, *p->table, this);
    grid::mirrorScrollBar(*p->table->horizontalScrollBar(), *p->sideways);
    layOut();
    setFocusProxy(p->table);
    applyDefinition();
    connect(p->model, &grid::GridModel::definitionChanged, this, &DataGrid::applyDefinition);
    view_->setAcceptTextHandler([this] { return p->table->acceptOpenEditor(); });
    p->table->setCommands({[this] { copySelection(); }, [this] { pasteClipboard(); }, [this] { openFind(); },
                           [this] { undoPaste(); }, [this] { return p->pasteUndo.available(); }});
    offerMenu();
}

// The window the grid stands in is known for certain once it shows.
void DataGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rememberWindowPlace(window());
}

DataGrid::~DataGrid() {
    saveWidths();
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
    column->addWidget(p->find);
}

void DataGrid::applyDefinition() {
    if (!view_->hasDefinition()) return;
    saveWidths();  // of the definition shown until now
    p->table->applyDefinition(def());
    restoreWidths();
    p->totals->setFont(p->table->font());
    p->totals->placeTotals();
}

// The widths the operator left for this window, grid and definition, when
// there is one for each column and none is wider than the screen.
void DataGrid::restoreWidths() {
    p->widthsFor = def().name;
    p->laidOutWidths.clear();
    for (int c = 0; c < p->model->columnCount(); ++c) p->laidOutWidths.push_back(p->table->columnWidth(c));
    const std::vector<int> widths = rememberedWidths(window()->objectName(), objectName(), def().name);
    if (int(widths.size()) != p->model->columnCount()) return;
    const QScreen* screen = this->screen();
    const int room = screen ? screen->availableGeometry().width() : 0;
    for (int w : widths)
        if (w <= 0 || w > room) return;
    for (int c = 0; c < int(widths.size()); ++c) p->table->setColumnWidth(c, widths[size_t(c)]);
    p->table->frozenView()->follow();
}

void DataGrid::saveWidths() const {
    if (p->widthsFor.empty() || !view_->hasDefinition() || p->widthsFor != def().name) return;
    std::vector<int> widths;
    for (int c = 0; c < p->model->columnCount(); ++c) widths.push_back(p->table->columnWidth(c));
    // Widths as laid out are not remembered: a later version's layout then shows.
    rememberWidths(window()->objectName(), objectName(), p->widthsFor,
                   widths == p->laidOutWidths ? std::vector<int>() : widths);
}

long DataGrid::rowOf(const QModelIndex& cell) const { return cell.isValid() ? p->model->dataRow(cell.row()) : 0; }

QModelIndex DataGrid::cellOf(long row, const std::string& column) const {
    return cellOf(row, p->model->columnOf(column));
}

QModelIndex DataGrid::cellOf(long row, int shownColumn) const {
    if (row < 1 || row > p->model->rowCount() || shownColumn < 0) return {};
    return p->model->index(p->model->modelRow(row), shownColumn);
}

void DataGrid::copySelection() {
    const QString text =
        grid::copiedText(*p->model, p->table->selectionModel()->selectedIndexes(), p->table->currentIndex());
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void DataGrid::pasteClipboard() {
    if (accepttext() != 1) return;
    const QModelIndex current = p->table->currentIndex();
    std::vector<int> rows;
    for (const QModelIndex& cell : p->table->selectionModel()->selectedIndexes())
        if (cell.column() == current.column()) rows.push_back(cell.row());
    grid::PasteOutcome outcome = grid::pasteColumn(*p->model, QApplication::clipboard()->text(), current.column(),
                                                   std::move(rows), current.isValid() ? current.row() : -1);
    if (!outcome.stored) return notice(window(), outcome.problem);
    p->pasteUndo.remember(std::move(outcome));
}

// Saved: the paste is part of what the database holds and cannot be taken back.
int DataGrid::resetupdate() {
    p->pasteUndo.forget();
    return view_->resetupdate();
}

bool DataGrid::undoPaste() { return p->pasteUndo.undo(); }

void DataGrid::openFind() { p->find->open(); }

void DataGrid::exportRows() {
    accepttext();
    QWidget* w = window();
    exportGrid(w, *this, w->windowTitle() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

// Every grid offers the export on its context menu: the rows as held, to a
// workbook or a CSV file named after the window and the day.
void DataGrid::offerMenu() {
    p->exportAction = new QAction(QStringLiteral("导出…"), this);
    p->exportAction->setObjectName(QStringLiteral("act_export"));
    connect(p->exportAction, &QAction::triggered, this, &DataGrid::exportRows);
    p->table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Opened where the pointer is: the request may come from the frozen columns or the labels as well.
    connect(p->table, &QWidget::customContextMenuRequested, this, [this] {
        std::unique_ptr<QMenu> menu(contextMenu(columnUnderPointer()));
        menu->exec(QCursor::pos());
    });
}

int DataGrid::columnUnderPointer() const {
    const QPoint at = QCursor::pos();
    grid::FrozenView* frozen = p->table->frozenView();
    for (QTableView* view : {static_cast<QTableView*>(frozen), static_cast<QTableView*>(p->table)}) {
        if (!view->isVisible()) continue;
        const QPoint inView = view->mapFromGlobal(at);
        if (!view->rect().contains(inView)) continue;
        return view->columnAt(view->viewport()->mapFromGlobal(at).x());
    }
    return -1;
}

QMenu* DataGrid::contextMenu(int column) {
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(QStringLiteral("复制"), this, &DataGrid::copySelection);
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = menu->addAction(QStringLiteral("粘贴"), this, &DataGrid::pasteClipboard);
    paste->setShortcut(QKeySequence::Paste);
    QAction* find = menu->addAction(QStringLiteral("查找…"), this, &DataGrid::openFind);
    find->setShortcut(QKeySequence::Find);
    QMenu* sorting = menu->addMenu(QStringLiteral("排序"));
    sorting->setEnabled(column >= 0);
    sorting->addAction(QStringLiteral("升序"), this, [this, column] { p->model->sort(column, Qt::AscendingOrder); });
    sorting->addAction(QStringLiteral("降序"), this, [this, column] { p->model->sort(column, Qt::DescendingOrder); });
    sorting->addAction(QStringLiteral("取消排序"), this, [this] { p->model->sort(-1); })
        ->setEnabled(p->model->sortColumn() >= 0);
    menu->addSeparator();
    menu->addAction(p->exportAction);
    return menu;
}

QTableView* DataGrid::table() const { return p->table; }
QWidget* DataGrid::totalsLine() const { return p->totals; }
void DataGrid::setFrozenColumns(int count) { p->table->setFrozenColumns(count); }

}  // namespace vandra::ui
