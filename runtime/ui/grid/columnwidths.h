#pragma once
// Column widths and row heights of a grid, found without looking at the rows
// (a grid may hold 100,000): each column is as wide as its header label or as
// the widest value its type or GBK width allows, whichever is wider.
#include <QFont>

#include "runtime/engine/definition.h"

class QTableView;

namespace vandra::ui::grid {

int columnWidth(const engine::ResultColumn& column, const engine::DisplayColumn& display, const QFont& cellFont,
                const QFont& headerFont);

// Sets the width of every shown column of the table; returns their sum.
int applyColumnWidths(QTableView& table, const engine::Definition& def);

// One fixed height for every row, from the cell font.
int rowHeight(const QFont& cellFont);
void setRowHeights(QTableView& table);

}  // namespace vandra::ui::grid
