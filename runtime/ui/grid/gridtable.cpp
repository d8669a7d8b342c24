#include "runtime/ui/grid/gridtable.h"

#include <QHeaderView>
#include <QScrollBar>

#include "runtime/ui/grid/columnwidths.h"
#include "runtime/ui/grid/frozenview.h"
#include "runtime/ui/grid/gridheader.h"
#include "runtime/ui/grid/griddelegate.h"
#include "runtime/ui/grid/gridmodel.h"

namespace vandra::ui::grid {
namespace {

QFont arial(int points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    return font;
}

}  // namespace

GridTable::GridTable(GridModel& model, QWidget* parent)
    : QTableView(parent), model_(model), delegate_(new GridDelegate(model, this)) {
    setHorizontalHeader(new GridHeader(this));
    setModel(&model);
    setItemDelegate(delegate_);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setHorizontalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(false);
    frozen_ = new FrozenView(*this, model);
}

void GridTable::applyDefinition(const engine::Definition& def) {
    setFont(arial(def.fontPoints));
    horizontalHeader()->setFont(arial(def.headerPoints));
    verticalHeader()->setFont(arial(def.fontPoints));
    setRowHeights(*this);
    applyColumnWidths(*this, def);
    frozen_->setCount(frozen_->count());
}

void GridTable::setFrozenColumns(int count) { frozen_->setCount(count); }
int GridTable::frozenColumns() const { return frozen_->count(); }
int GridTable::frozenWidth() const { return frozen_->frozenWidth(); }

int GridTable::cellsLeft() const {
    return frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
}

int GridTable::acceptOpenEditor() {
    if (frozen_->delegate()->openEditor()) return frozen_->delegate()->acceptOpenEditor();
    return delegate_->acceptOpenEditor();
}

void GridTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    QScrollBar* sideways = horizontalScrollBar();
    if (index.column() < frozen_->count()) {
        // A frozen column is always in view: only the rows scroll.
        const int keep = sideways->value();
        QTableView::scrollTo(index, hint);
        sideways->setValue(keep);
        return;
    }
    QTableView::scrollTo(index, hint);
    const int covered = frozen_->frozenWidth() - visualRect(index).left();
    if (covered > 0) sideways->setValue(sideways->value() - covered);
}

void GridTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (frozen_) frozen_->place();
}

void GridTable::updateGeometries() {
    QTableView::updateGeometries();
    if (frozen_) frozen_->place();
}

void mirrorScrollBar(QScrollBar& source, QScrollBar& shown) {
    auto copyRange = [&source, &shown] {
        shown.setRange(source.minimum(), source.maximum());
        shown.setPageStep(source.pageStep());
        shown.setSingleStep(source.singleStep());
        shown.setVisible(source.maximum() > source.minimum());
    };
    QObject::connect(&source, &QAbstractSlider::rangeChanged, &shown, copyRange);
    QObject::connect(&source, &QAbstractSlider::valueChanged, &shown, &QAbstractSlider::setValue);
    QObject::connect(&shown, &QAbstractSlider::valueChanged, &source, &QAbstractSlider::setValue);
    shown.setTracking(true);
    copyRange();
    shown.setValue(source.value());
}

}  // namespace vandra::ui::grid
