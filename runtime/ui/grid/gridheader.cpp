/*
 * Draws each header section the standard way, then a divider in the palette's mid colour along its
 * right and bottom edges.
 */
#include "runtime/ui/grid/gridheader.h"

#include <QPainter>

namespace vandra::ui::grid {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setHighlightSections(false);
    setSectionsClickable(true);  // a click on a label sorts by its column (see sortByHeaderClicks)
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // Saving and restoring around the base drawing keeps its painter state from changing the
    // divider pen, and the reverse.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

}  // namespace vandra::ui::grid
