/*
 * Keeps a child table in step with the grid it lies over. The constructor copies the grid's scroll
 * and edit settings and connects scroll values and column widths in both directions. setCount
 * attaches the shared model and selection, or drops them, and hides every column from the count
 * on. follow copies fonts, row heights and widths, then place sizes the view over the grid's first
 * columns. A model reset applies the count again against the new number of columns.
 */
#include "runtime/ui/grid/frozenview.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "runtime/ui/grid/columnwidths.h"
#include "runtime/ui/grid/gridheader.h"
#include "runtime/ui/grid/griddelegate.h"
#include "runtime/ui/grid/gridmodel.h"
#include "runtime/ui/grid/gridtable.h"

namespace vandra::ui::grid {

FrozenView::FrozenView(QTableView& base, GridModel& model)
    : QTableView(&base), base_(base), model_(model), delegate_(new GridDelegate(model, this)) {
    setHorizontalHeader(new GridHeader(this));
    setItemDelegate(delegate_);
    setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the grid
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scroll bar values are linked one to one, so both views must scroll in the same units (per
    // item or per pixel) for a value to mean the same offset.
    setVerticalScrollMode(base.verticalScrollMode());
    setEditTriggers(base.editTriggers());
    linkScrolling();
    linkWidths();
    sortByHeaderClicks(*this, model);
    // Applying the same count again clamps it to the new column count and hides the right columns
    // after the model's columns change.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { setCount(count_); });
    // Stays hidden until place shows it, and place shows it only with a count above zero.
    hide();
}

void FrozenView::linkScrolling() {
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, base_.verticalScrollBar(), &QAbstractSlider::setValue);
    connect(base_.verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
}

void FrozenView::linkWidths() {
    connect(base_.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Only frozen columns copy the grid's width, but place runs for every column so the view's
        // size and height keep matching the grid.
        if (column < count_) setColumnWidth(column, size);
        place();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // A width dragged on the frozen header goes to the grid, whose resize signal comes back
        // through the handler above and moves the view with place.
        if (column < count_) base_.setColumnWidth(column, size);
    });
}

void FrozenView::setCount(int count) {
    const int columns = model_.columnCount();
    // For example a count of 5 over 3 columns freezes 3, and a negative count freezes none.
    count_ = std::clamp(count, 0, columns);
    // A table keeps an entry per row in its headers: without frozen columns
    // the view holds no model, so a grid of a million rows does not pay twice.
    if (count_ == 0 && model()) {
        setModel(nullptr);
    } else if (count_ > 0 && !model()) {
        setModel(&model_);
        // Shares the grid's selection, so selected cells and the current cell are the same in both
        // views; setModel gives the view a new selection model, so this must come after it.
        setSelectionModel(base_.selectionModel());
        // Blocks the header's signals so that copying the model's sort column and order into the
        // indicator emits no sortIndicatorChanged.
        const QSignalBlocker quiet(horizontalHeader());
        horizontalHeader()->setSortIndicator(model_.sortColumn(), model_.sortOrder());
    }
    if (model())
        for (int c = 0; c < columns; ++c) setColumnHidden(c, c >= count_);
    follow();
}

int FrozenView::frozenWidth() const {
    int width = 0;
    // Sums the grid's widths rather than this view's, so the width is right even before follow has
    // copied them.
    for (int c = 0; c < count_; ++c) width += base_.columnWidth(c);
    return width;
}

void FrozenView::follow() {
    setFont(base_.font());
    horizontalHeader()->setFont(base_.horizontalHeader()->font());
    setRowHeights(*this);
    for (int c = 0; c < count_; ++c) setColumnWidth(c, base_.columnWidth(c));
    place();
}

void FrozenView::place() {
    if (count_ == 0) return hide();
    // Starts where the grid's cells start: after its frame and, when shown, its row header.
    const int left = base_.frameWidth() + (base_.verticalHeader()->isVisible() ? base_.verticalHeader()->width() : 0);
    horizontalHeader()->setFixedHeight(base_.horizontalHeader()->height());
    // Covers the header and the grid's viewport, but not the grid's horizontal scroll bar.
    setGeometry(left, base_.frameWidth(), frozenWidth(),
                base_.horizontalHeader()->height() + base_.viewport()->height());
    // While the view had no model its scroll range was empty, so the grid's position is taken
    // again here.
    verticalScrollBar()->setValue(base_.verticalScrollBar()->value());
    show();
}

}  // namespace vandra::ui::grid

namespace vandra::ui::grid {

void FrozenView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Takes and clears the step before the base class closes the editor; after a refused commit it
    // is 0 and the current row stays.
    const int step = delegate_->takeEnterStep();
    QTableView::closeEditor(editor, hint);
    // Only an Enter close, which commits with SubmitModelCache, moves the current row; a close by
    // focus loss or Escape leaves it.
    if (hint == QAbstractItemDelegate::SubmitModelCache) moveCurrentRow(*this, step);
}

}  // namespace vandra::ui::grid
