/*
 * Draws the totals line under a grid, each total under the model column it names. placeTotals
 * finds those columns when the line is made and again on each definitionChanged. The line repaints
 * on new totals, a reset, inserted rows, sideways scrolling and column or header resizes. Cell
 * rectangles follow the table: frozen columns stay put, while the others move with the scroll and
 * are clipped to the right of the frozen ones, so they slide under them. Each text is fitted to
 * its cell, and a tooltip gives the full text when it was shortened.
 */
#include "runtime/ui/grid/totalsline.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "runtime/ui/grid/cellfit.h"
#include "runtime/ui/grid/cellformat.h"
#include "runtime/ui/grid/columnwidths.h"
#include "runtime/ui/grid/gridmodel.h"
#include "runtime/ui/grid/gridtable.h"

namespace vandra::ui::grid {
namespace {

// True only for a format made of '#', ',', '0' and '.', e.g. "#,##0.00"; "0%" is not.
bool isPicture(const std::string& format) {
    return !format.empty() && format.find_first_not_of("#,0.") == std::string::npos;
}

}  // namespace

// Cases are tried in order: a caption, a sum with no value, a count or a total with its own
// format, the summed column's picture format, then the total's own number of places. For example,
// a sum of 12.5 with no format, under a column formatted "0%", with places 2, gives "12.50".
QString formatTotal(const engine::Total& total, const Value& value, const engine::Definition& def) {
    using Kind = engine::Total::Kind;
    if (total.kind == Kind::Caption) return QString::fromStdString(total.text);
    if (total.kind == Kind::Sum && isNull(value)) return kNoRoom;  // the sum left the decimal range
    if (total.kind == Kind::Count || !total.format.empty()) return formatCell(value, total.format);
    // Null when the summed column has no display entry, which skips the picture case.
    const engine::DisplayColumn* summed = def.displayOf(total.column);
    if (summed && isPicture(summed->format)) return formatCell(value, summed->format);
    if (const auto* sum = std::get_if<Decimal>(&value)) return QString::fromStdString(sum->toFixed(total.places));
    return formatCell(value, {});
}

TotalsLine::TotalsLine(GridTable& table, GridModel& model, QWidget* parent)
    : QWidget(parent), table_(table), model_(model) {
    setAutoFillBackground(true);
    auto repaint = [this] { update(); };
    connect(&model, &GridModel::totalsUpdated, this, repaint);
    connect(&model, &QAbstractItemModel::modelReset, this, repaint);
    connect(&model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(&model, &GridModel::definitionChanged, this, &TotalsLine::placeTotals);
    connect(table.horizontalScrollBar(), &QAbstractSlider::valueChanged, this, repaint);
    connect(table.horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(table.verticalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    placeTotals();
}

void TotalsLine::placeTotals() {
    // Totals whose column is not shown are left out; two totals under one column are both kept,
    // and textUnder returns the first.
    placed_.clear();
    const engine::DataView& view = model_.view();
    if (view.hasDefinition()) {
        const auto& totals = view.def().totals;
        for (size_t i = 0; i < totals.size(); ++i)
            if (const int column = model_.columnOf(totals[i].underColumn); column >= 0) placed_.push_back({column, i});
    }
    updateGeometry();
    update();
}

QString TotalsLine::textOf(const Placed& placed) const {
    const engine::DataView& view = model_.view();
    return formatTotal(view.def().totals[placed.total], view.total(placed.total), view.def());
}

QString TotalsLine::shownTextOf(const Placed& placed) const {
    const bool number = model_.view().def().totals[placed.total].kind != engine::Total::Kind::Caption;
    // The number flag is passed to fitCellText, which decides how a total that does not fit is
    // shortened.
    return fitCellText(textOf(placed), number, QFontMetrics(table_.font()), textRect(placed.column).width());
}

QString TotalsLine::textUnder(int column) const {
    for (const Placed& placed : placed_)
        if (placed.column == column) return textOf(placed);
    return {};
}

QString TotalsLine::shownTextUnder(int column) const {
    for (const Placed& placed : placed_)
        if (placed.column == column) return shownTextOf(placed);
    return {};
}

const TotalsLine::Placed* TotalsLine::placedAt(const QPoint& point) const {
    const int frozenRight = table_.cellsLeft() + table_.frozenWidth();
    for (const Placed& placed : placed_) {
        // A scrolling total that slid under the frozen columns is not there to point at.
        const bool hidden = placed.column >= table_.frozenColumns() && point.x() < frozenRight;
        if (!hidden && cellRect(placed.column).contains(point)) return &placed;
    }
    return nullptr;
}

bool TotalsLine::event(QEvent* event) {
    // Only tooltips are handled here; true is returned so the event counts as handled whether or
    // not a tip shows.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const Placed* placed = placedAt(help->pos());
    // The cell rectangle passed along closes the tip once the pointer leaves that cell.
    if (placed && shownTextOf(*placed) != textOf(*placed))
        QToolTip::showText(help->globalPos(), textOf(*placed), this, cellRect(placed->column));
    else
        QToolTip::hideText();
    return true;
}

// The 2 extra pixels match the 1-pixel inset at the top and bottom of cellRect.
QSize TotalsLine::sizeHint() const { return {100, rowHeight(table_.font()) + 2}; }

QRect TotalsLine::cellRect(int column) const {
    const bool frozen = column < table_.frozenColumns();
    // Header section positions ignore scrolling, which keeps frozen totals in place; viewport
    // positions move with the scroll bar.
    const int x = frozen ? table_.horizontalHeader()->sectionPosition(column) : table_.columnViewportPosition(column);
    return {table_.cellsLeft() + x, 1, table_.columnWidth(column), height() - 2};
}

QRect TotalsLine::textRect(int column) const {
    const int margin = cellTextMargin(&table_);
    return cellRect(column).adjusted(margin, 0, -margin, 0);
}

void TotalsLine::drawCell(QPainter& painter, const Placed& placed) const {
    const bool number = model_.view().def().totals[placed.total].kind != engine::Total::Kind::Caption;
    // Totals are right-aligned like numbers; captions are left-aligned.
    painter.drawText(textRect(placed.column), (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     shownTextOf(placed));
}

// Column edges, so that each total reads as standing under its column.
void TotalsLine::drawEdges(QPainter& painter, bool frozen) const {
    // Called twice per paint, once for the scrolling columns and once for the frozen ones, so each
    // set is drawn under its own clip.
    for (int c = 0; c < model_.columnCount(); ++c)
        if ((c < table_.frozenColumns()) == frozen) {
            const int right = cellRect(c).right();
            painter.drawLine(right, 0, right, height());
        }
}

void TotalsLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(table_.font());
    const QPen edge(palette().color(QPalette::Mid)), text(palette().color(QPalette::WindowText));
    painter.setPen(edge);
    painter.drawLine(0, 0, width(), 0);
    // Scrolling totals first, kept right of the frozen columns; then the frozen ones.
    const int frozenRight = table_.cellsLeft() + table_.frozenWidth();
    painter.save();
    // Scrolling edges and totals are clipped to the right of the frozen columns, so none is drawn
    // over them.
    painter.setClipRect(QRect(frozenRight, 0, width() - frozenRight, height()));
    drawEdges(painter, false);
    painter.setPen(text);
    for (const Placed& placed : placed_)
        if (placed.column >= table_.frozenColumns()) drawCell(painter, placed);
    painter.restore();
    // Drawn after the restore, unclipped and on top of anything that scrolled beneath.
    painter.setPen(edge);
    drawEdges(painter, true);
    painter.setPen(text);
    for (const Placed& placed : placed_)
        if (placed.column < table_.frozenColumns()) drawCell(painter, placed);
}

}  // namespace vandra::ui::grid
