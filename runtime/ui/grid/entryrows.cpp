/*
 * Presents a DataView's rows as a read-only Qt table model over the definition's shown columns,
 * with headers from the display labels and cells formatted by formatCell. Model row r reads
 * data-view row r + 1; columnOf maps a result column name back to a model column.
 */
#include "runtime/ui/grid/entryrows.h"

#include <algorithm>

#include "runtime/ui/grid/cellformat.h"

namespace vandra::ui::grid {

EntryRows::EntryRows(const engine::DataView& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shown_(shownColumns(rows.def())) {}

// A table model has no children, so any valid parent gets zero rows and zero columns.
int EntryRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.rowcount()); }
int EntryRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

QVariant EntryRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ShownColumn& shown = shown_[size_t(index.column())];
    const engine::Definition& def = rows_.def();
    // Decimal columns are right-aligned; roles other than display and alignment give nothing.
    if (role == Qt::TextAlignmentRole && def.columns[size_t(shown.result)].type == ColumnType::Decimal)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return formatCell(rows_.item(index.row() + 1, engine::ColumnIndex(shown.result)), def.display[shown.display].format);
}

QVariant EntryRows::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections get no text.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(rows_.def().display[shown_[size_t(section)].display].label);
}

int EntryRows::columnOf(const std::string& name) const {
    const int result = rows_.def().columnIndex(name);
    const auto at = std::find_if(shown_.begin(), shown_.end(), [result](const ShownColumn& s) { return s.result == result; });
    return at == shown_.end() ? -1 : int(at - shown_.begin());
}

}  // namespace vandra::ui::grid
