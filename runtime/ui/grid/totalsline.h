#pragma once
// The totals line fixed at the foot of a grid, below the rows and outside
// their scrolling: each total stands under its column and moves sideways with
// it (totals under frozen columns stay in place). Texts are read from the
// engine's running totals whenever the line is drawn or asked.
#include <QWidget>
#include <vector>

#include "runtime/engine/definition.h"

namespace vandra::ui::grid {

class GridModel;
class GridTable;

// The text of a total: the caption, a count with its format, or a sum with
// its own format, else its column's fixed-place or grouped format, else with
// the places it is rounded to.
QString formatTotal(const engine::Total& total, const Value& value, const engine::Definition& def);

class TotalsLine : public QWidget {
    Q_OBJECT
public:
    TotalsLine(GridTable& table, GridModel& model, QWidget* parent);

    // The text of the total under a model column; empty when no total stands there.
    QString textUnder(int column) const;
    // The same as drawn: "###" for a total wider than its cell (see cellfit.h).
    QString shownTextUnder(int column) const;
    // Where the text under a model column is drawn, in this widget's coordinates.
    QRect textRect(int column) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Which totals stand under which columns (after a change of definition).
    void placeTotals();

protected:
    void paintEvent(QPaintEvent* event) override;
    // A total drawn as "###" shows its whole value as tooltip.
    bool event(QEvent* event) override;

private:
    struct Placed {
        int column;    // model column
        size_t total;  // index into the definition's totals
    };
    QString textOf(const Placed& placed) const;
    QString shownTextOf(const Placed& placed) const;
    const Placed* placedAt(const QPoint& point) const;
    QRect cellRect(int column) const;
    void drawCell(QPainter& painter, const Placed& placed) const;
    void drawEdges(QPainter& painter, bool frozen) const;

    GridTable& table_;
    GridModel& model_;
    std::vector<Placed> placed_;
};

}  // namespace vandra::ui::grid
