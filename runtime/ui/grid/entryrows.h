#pragma once
// The rows of a drop-down's child definition as the list under the cell
// shows them: the child's display columns with their labels and formats,
// read only.
#include <QAbstractTableModel>
#include <vector>

#include "runtime/engine/dataview.h"
#include "runtime/ui/grid/shown.h"

namespace vandra::ui::grid {

class EntryRows : public QAbstractTableModel {
public:
    EntryRows(const engine::DataView& rows, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Model column of a result column name, or -1 when it is not shown.
    int columnOf(const std::string& name) const;

private:
    const engine::DataView& rows_;
    std::vector<ShownColumn> shown_;  // by model column
};

}  // namespace vandra::ui::grid
