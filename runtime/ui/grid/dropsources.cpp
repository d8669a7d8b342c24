/*
 * Looks up drop-down entries in the child rows the grid holds for each drop definition, matching
 * stored values against the data column's text and mapping them to the display column's text. Rows
 * are numbered from 1, and 0 means no match.
 */
#include "runtime/ui/grid/dropsources.h"

namespace vandra::ui::grid {

std::optional<std::string> textAt(const engine::DataView& rows, long row, const std::string& column) {
    const int index = rows.def().columnIndex(column);
    return index < 0 ? std::nullopt : asText(rows.item(row, engine::ColumnIndex(index)));
}

const engine::DataView* DropSources::rowsFor(const engine::DisplayColumn& column) const {
    return grid_.dropDownRows(column.dropDefinition);
}

long DropSources::rowOf(const engine::DisplayColumn& column, const std::string& stored) const {
    const engine::DataView* rows = rowsFor(column);
    if (!rows) return 0;
    // A linear scan returns the first row that matches, so a duplicated stored value resolves to
    // the earlier row.
    for (long r = 1; r <= rows->rowcount(); ++r)
        if (textAt(*rows, r, column.dropDataColumn) == stored) return r;
    return 0;
}

std::optional<std::string> DropSources::storedAt(const engine::DisplayColumn& column, long childRow) const {
    const engine::DataView* rows = rowsFor(column);
    return rows ? textAt(*rows, childRow, column.dropDataColumn) : std::nullopt;
}

std::string DropSources::shownText(const engine::DisplayColumn& column, const std::string& stored) const {
    // When the display and data columns are the same, no lookup is made.
    if (column.dropDisplayColumn == column.dropDataColumn) return stored;
    const long r = rowOf(column, stored);
    return r ? textAt(*rowsFor(column), r, column.dropDisplayColumn).value_or("") : stored;
}

}  // namespace vandra::ui::grid
