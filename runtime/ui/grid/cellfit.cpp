/*
 * Fits a cell's text to its pixel width, and gives an item view's text margin as the style's
 * focus-frame margin plus one pixel.
 */
#include "runtime/ui/grid/cellfit.h"

#include <QStyle>
#include <QWidget>

namespace vandra::ui::grid {

QString fitCellText(const QString& text, bool number, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(text) <= width) return text;
    if (number) return kNoRoom;
    return fm.elidedText(text, Qt::ElideRight, width);
}

int cellTextMargin(const QWidget* view) {
    return view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

}  // namespace vandra::ui::grid
