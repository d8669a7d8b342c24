#pragma once
// The frozen left columns of a grid: a second table over the same model and
// selection (while there are frozen columns), laid over the first columns of
// the grid and showing only those,
// so that they stay in view while the rest scrolls sideways. Rows scroll
// together; widths, fonts and row heights follow the grid, and so do the
// order of the rows, sorting by a click on a label and Enter moving down.
#include <QTableView>

namespace vandra::ui::grid {

class GridDelegate;
class GridModel;

class FrozenView : public QTableView {
    Q_OBJECT
public:
    FrozenView(QTableView& base, GridModel& model);

    void setCount(int count);  // shows the first `count` columns (0: hidden)
    int count() const { return count_; }
    int frozenWidth() const;   // pixels the frozen columns take
    // Takes fonts, row heights and column widths from the grid.
    void follow();
    // Lays the view over the grid's first columns.
    void place();
    GridDelegate* delegate() const { return delegate_; }

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void linkScrolling();
    void linkWidths();

    QTableView& base_;
    GridModel& model_;
    GridDelegate* delegate_;
    int count_ = 0;
};

}  // namespace vandra::ui::grid
