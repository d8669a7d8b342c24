#pragma once
// The table of a grid: uniform row heights, live scrolling, editors by edit
// style, and frozen left columns that stay in view while scrolling sideways.
// Its own sideways scroll bar is hidden; the grid shows one under its totals
// line instead (see mirrorScrollBar).
#include <QTableView>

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    GridModel& model_;
    GridDelegate* delegate_;
    FrozenView* frozen_ = nullptr;  // made after the model is set
};

// Keeps `shown` a copy of `source` (range, steps, position) and moves `source`
// when `shown` is moved. `shown` is hidden while there is nothing to scroll.
void mirrorScrollBar(QScrollBar& source, QScrollBar& shown);

}  // namespace vandra::ui::grid
