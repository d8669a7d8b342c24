#pragma once
// Finding text in a grid (Ctrl+F): a bar under the rows with "查找：", the
// text, 下一个 and 上一个. The search goes cell by cell in the order shown,
// through the texts the cells show (a certificate number, a name, a price as
// formatted), ignoring letter case, and wraps at either end; the bar says
// when it wrapped and when nothing matches.
#include <QModelIndex>
#include <QWidget>

class QAbstractItemView;
class QLabel;
class QLineEdit;

namespace vandra::ui::grid {

class GridModel;

struct Found {
    QModelIndex cell;      // invalid when nothing matches
    bool wrapped = false;  // passed the last (first) cell to get there
};

// The next cell after `from` (before it, going back) whose shown text
// contains `text`; `from` itself is tried last.
Found findCell(const GridModel& model, const QString& text, const QModelIndex& from, bool forward);

class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(GridModel& model, QAbstractItemView& rows, QWidget* parent);

    // Shows the bar with the text chosen, ready for typing.
    void open();
    // Finds the next (previous) match and makes it the current cell.
    void findNext(bool forward = true);
    QString status() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close();

    GridModel& model_;
    QAbstractItemView& rows_;
    QLineEdit* text_;
    QLabel* status_;
};

}  // namespace vandra::ui::grid
