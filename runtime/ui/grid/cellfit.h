#pragma once
// What a grid cell or total shows when its text is wider than the cell: a
// number shows "###" (never some of its digits, which would read as another
// number), a text is cut at the end with "…". The full value is then the
// cell's tooltip.
#include <QFontMetrics>
#include <QString>

#include "runtime/ui/grid/cellformat.h"  // kNoRoom

namespace vandra::ui::grid {

// `text` when it fits in `width` pixels, else its shortened form.
QString fitCellText(const QString& text, bool number, const QFontMetrics& fm, int width);

// The pixels an item view leaves between a cell's edge and its text, on each side.
int cellTextMargin(const QWidget* view);

}  // namespace vandra::ui::grid
