/*
 * Puts a GridModel in a QTableView with its own header and delegate, then builds the FrozenView
 * last, once the model is set. Keys are handled in two steps: event() claims the ShortcutOverride
 * for a key that has a command, and for Enter, so no shortcut of the window takes it first;
 * keyPressEvent then runs the command or moves the current row. Enter pressed inside an editor is
 * handled instead in closeEditor, through the step the delegate recorded. scrollTo, resizeEvent
 * and updateGeometries keep the frozen columns placed and keep scrolled cells from hiding under
 * them. The free helpers take any view or scroll bar given to them.
 */
#include "runtime/ui/grid/gridtable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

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
    // AnyKeyPressed makes typing over the current cell start an editor.
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    setHorizontalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(false);
    // Must come after setModel, because enabling sorting sorts the model at once.
    sortByHeaderClicks(*this, model);
    // A large selection is not carried through a new order: the current cell is.
    connect(&model, &GridModel::aboutToReorder, this, [this] { selectionModel()->clearSelection(); });
    // Made last; resizeEvent and updateGeometries can run before this line (setModel lays the
    // table out), which is why they test frozen_ for null.
    frozen_ = new FrozenView(*this, model);
}

void sortByHeaderClicks(QTableView& view, GridModel& model) {
    QHeaderView* header = view.horizontalHeader();
    // Qt sorts by the indicator as soon as sorting is enabled; with section -1 that first sort
    // asks the model for fetched order instead of sorting by column 0.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    view.setSortingEnabled(true);  // sorts by the indicator: none yet
    header->setSortIndicatorClearable(true);  // a third click shows the fetched order again
    QObject::connect(&model, &GridModel::orderChanged, header, [header](int column, Qt::SortOrder order) {
        // Without the blocker, the indicator change would make the view call the model's sort
        // again for an order it already has.
        const QSignalBlocker quiet(header);  // the model is already in this order
        header->setSortIndicator(column, order);
    });
}

void moveCurrentRow(QAbstractItemView& view, int step) {
    const QModelIndex current = view.currentIndex();
    if (!current.isValid() || step == 0) return;
    // Clamped to the rows: with 10 rows and the current cell on row 9, a step of 1 stays on row 9.
    const int row = std::clamp(current.row() + step, 0, view.model()->rowCount() - 1);
    const QModelIndex next = view.model()->index(row, current.column());
    // ClearAndSelect leaves only the new cell selected.
    view.selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    view.scrollTo(next);
}

// Returns the slot rather than calling it, so callers can also test that the function is set;
// nullptr when the key is none of these.
const std::function<void()>* GridTable::commandFor(const QKeyEvent& key) const {
    if (key.matches(QKeySequence::Copy)) return &commands_.copy;
    if (key.matches(QKeySequence::Paste)) return &commands_.paste;
    if (key.matches(QKeySequence::Find)) return &commands_.find;
    // Ctrl+Z belongs to the window (its own undo) unless the grid has something to undo.
    if (key.matches(QKeySequence::Undo) && commands_.canUndo && commands_.canUndo()) return &commands_.undo;
    return nullptr;
}

bool GridTable::event(QEvent* event) {
    // ShortcutOverride comes before the key press; accepting it sends the key to keyPressEvent
    // instead of firing a shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* command = commandFor(*key);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A matching key whose command is unset is not claimed, so the window may still use it.
        if ((command && *command) || enter) {
            event->accept();  // the key comes here, not to a shortcut of the window
            return true;
        }
    }
    return QTableView::event(event);
}

void GridTable::keyPressEvent(QKeyEvent* event) {
    if (const auto* command = commandFor(*event); command && *command) {
        (*command)();
        return event->accept();
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While editing, Enter belongs to the editor; the move happens in closeEditor.
    if (enter && state() != EditingState) {
        moveCurrentRow(*this, event->modifiers() & Qt::ShiftModifier ? -1 : 1);
        return event->accept();
    }
    QTableView::keyPressEvent(event);
}

void GridTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Read before the base call on every close, but acted on only when the editor commits
    // (SubmitModelCache).
    const int step = delegate_->takeEnterStep();
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::SubmitModelCache) moveCurrentRow(*this, step);
}

void GridTable::applyDefinition(const engine::Definition& def) {
    setFont(arial(def.fontPoints));
    horizontalHeader()->setFont(arial(def.headerPoints));
    verticalHeader()->setFont(arial(def.fontPoints));
    setRowHeights(*this);
    applyColumnWidths(*this, def);
    // Setting the same count again re-lays out the frozen columns for the new fonts, heights and
    // widths.
    frozen_->setCount(frozen_->count());
}

void GridTable::setFrozenColumns(int count) { frozen_->setCount(count); }
int GridTable::frozenColumns() const { return frozen_->count(); }
int GridTable::frozenWidth() const { return frozen_->frozenWidth(); }

int GridTable::cellsLeft() const {
    // For example a frame of 1 and a row header 40 wide put the cells at x = 41.
    return frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
}

int GridTable::acceptOpenEditor() {
    // An editor open in the frozen columns belongs to their own delegate, not to this table's.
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
    // A cell scrolled to the left edge can still lie under the frozen columns: with frozenWidth
    // 120 and the cell's left at 80, covered is 40 and the bar moves back 40 so the cell starts at
    // 120.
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
    // Moves both ways; QAbstractSlider emits valueChanged only when the value changes, so the two
    // connections do not loop.
    QObject::connect(&source, &QAbstractSlider::valueChanged, &shown, &QAbstractSlider::setValue);
    QObject::connect(&shown, &QAbstractSlider::valueChanged, &source, &QAbstractSlider::setValue);
    shown.setTracking(true);
    // The connections report only later changes, so the current range and value are copied once
    // now.
    copyRange();
    shown.setValue(source.value());
}

}  // namespace vandra::ui::grid
