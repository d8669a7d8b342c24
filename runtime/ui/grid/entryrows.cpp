#include "ui/grid/entryrows.h"

#include <algorithm>

#include "ui/grid/cellformat.h"
#include "ui/grid/shown.h"

namespace vandra::ui::grid {

EntryRows::EntryRows(const engine::DataView& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), shown_(shownColumns(rows.def())) {}

int EntryRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.rowcount()); }
int EntryRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

QVariant EntryRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int result = shown_[size_t(index.column())];
    if (role == Qt::TextAlignmentRole && rows_.def().columns[size_t(result)].type == ColumnType::Decimal)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const auto* display = rows_.def().displayOf(rows_.def().columns[size_t(result)].name);
    return formatCell(rows_.item(index.row() + 1, result), display->format);
}

QVariant EntryRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const engine::Definition& def = rows_.def();
    return QString::fromStdString(def.displayOf(def.columns[size_t(shown_[size_t(section)])].name)->label);
}

int EntryRows::columnOf(const std::string& name) const {
    const int result = rows_.def().columnIndex(name);
    const auto at = std::find(shown_.begin(), shown_.end(), result);
    return at == shown_.end() ? -1 : int(at - shown_.begin());
}

}  // namespace vandra::ui::grid
