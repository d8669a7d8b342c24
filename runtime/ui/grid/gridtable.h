#pragma once
// The table of a grid: uniform row heights, live scrolling, editors by edit
// style, and frozen left columns that stay in view while scrolling sideways.
// Its own sideways scroll bar is hidden; the grid shows one under its totals
// line instead (see mirrorScrollBar). It behaves as a spreadsheet does: Enter
// (Shift+Enter) commits the cell and moves down (up), a click on a column
// label sorts by that column (ascending, descending, fetched order again), and
// the copy, paste, find and undo keys go to the commands the grid gives it.
#include <QTableView>
#include <functional>

#include "runtime/engine/definition.h"

class QScrollBar;

namespace vandra::ui::grid {

class FrozenView;
class GridDelegate;
class GridModel;

class GridTable : public QTableView {
    Q_OBJECT
public:
    GridTable(GridModel& model, QWidget* parent);

    // Fonts (cells and header labels in Arial), row heights and column widths.
    void applyDefinition(const engine::Definition& def);
    void setFrozenColumns(int count);
    int frozenColumns() const;
    int frozenWidth() const;
    // The left edge of the cells, in the table's own coordinates.
    int cellsLeft() const;
    // Commits the editor open in the grid or in its frozen columns (see GridDelegate).
    int acceptOpenEditor();

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // What the clipboard, find and undo keys do while the rows have the keyboard.
    struct Commands {
        std::function<void()> copy, paste, find, undo;
        std::function<bool()> canUndo;  // Ctrl+Z is the grid's only while this holds
    };
    void setCommands(Commands commands) { commands_ = std::move(commands); }
    FrozenView* frozenView() const { return frozen_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    const std::function<void()>* commandFor(const QKeyEvent& key) const;

    GridModel& model_;
    GridDelegate* delegate_;
    FrozenView* frozen_ = nullptr;  // made after the model is set
    Commands commands_;
};

// Sorting by a click on a column label of `view`'s header, in step with the
// model's order; the view keeps no column selection on a click.
void sortByHeaderClicks(QTableView& view, GridModel& model);
// Moves the current cell `step` rows down (up when negative), within the rows.
void moveCurrentRow(QAbstractItemView& view, int step);

// Keeps `shown` a copy of `source` (range, steps, position) and moves `source`
// when `shown` is moved. `shown` is hidden while there is nothing to scroll.
void mirrorScrollBar(QScrollBar& source, QScrollBar& shown);

}  // namespace vandra::ui::grid
