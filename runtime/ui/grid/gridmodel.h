#pragma once
// A virtual table model over a DataView: one model column per display column
// (in display order), cells read from the engine only when a view asks for
// them, and changes followed through the engine's listener. Cell changes are
// gathered and sent as one dataChanged once control returns to the event loop,
// so that a script replacing a whole column costs one repaint, not one per row.
// Sorting (sort()) only changes which data view row a model row shows (see
// roworder.h): the data view keeps its rows in fetched order for saves,
// totals and the row numbers messages name, and the vertical header shows
// each row's own number. The order is kept across a fetch or import by
// sorting the new rows the same way.
#include <QAbstractTableModel>
#include <map>
#include <vector>

#include "runtime/engine/dataview.h"
#include "runtime/ui/grid/celltext.h"
#include "runtime/ui/grid/shown.h"

class QWidget;

namespace vandra::ui::grid {

class DropSources;

class GridModel : public QAbstractTableModel, public engine::DataViewListener {
    Q_OBJECT
public:
    // drops: where drop-down columns find their entries (nullptr: none, as in
    // the list of a drop-down itself). messageParent: parent of the message
    // that refuses a typed value.
    GridModel(engine::DataView& view, DropSources* drops, QWidget* messageParent, QObject* parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A heading shown in place of a column's label, until the definition changes.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole: typed text (edit, edit mask) or a stored entry (drop-down, code
    // list); CheckStateRole: a check box. A value that does not convert or is
    // not an entry is refused with a message and the cell keeps its value.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    engine::DataView& view() const { return view_; }
    DropSources* drops() const { return drops_; }
    const engine::DisplayColumn& displayColumn(int column) const;
    const engine::ResultColumn& resultColumn(int column) const;
    // Model column of a result column name, or -1 when it is not shown.
    int columnOf(const std::string& name) const;

    // A text as a value of a model column, checked as a typed one is (a
    // drop-down or code-list cell takes its entries, a code list also the
    // words it shows, a check box its two values); no message is shown.
    CellInput readInput(int column, const QString& text) const;
    // The text a copy gives for a cell: the value as an editor starts with it
    // (the words for a code list, the stored entry for a drop-down or check
    // box), so that a paste reads it back.
    QString copyText(const QModelIndex& index) const;

    // Sends the gathered changes now.
    void flushChanges();

    // Shows the rows sorted by a model column (stable; blank cells last), or
    // in fetched order for a column of -1. Views keep their current cell on
    // the same row.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // The data view row (from 1) a model row shows, and the model row showing a data view row.
    long dataRow(int modelRow) const { return order_.empty() ? modelRow + 1L : order_[size_t(modelRow)] + 1L; }
    int modelRow(long dataRow) const { return places_.empty() ? int(dataRow - 1) : places_[size_t(dataRow - 1)]; }
    // The text a cell shows, by data view row (from 1) and model column.
    QString shownTextAt(long dataRow, int column) const;

signals:
    void totalsUpdated();
    void definitionChanged();
    // Before the rows are put in another order, and after (column -1: fetched order).
    void aboutToReorder();
    void orderChanged(int column, Qt::SortOrder order);

private:
    void rowsReset() override;
    void rowsAppended(long first, long count) override;
    void cellsChanged(long first, long last, int column) override;
    void totalsChanged() override { totalsPending_ = true; scheduleFlush(); }

    void readDefinition();
    void scheduleFlush();
    bool store(const QModelIndex& index, const QString& text);
    bool storeEntry(const QModelIndex& index, const QString& stored);
    bool isEntry(const engine::DisplayColumn& display, const std::string& stored) const;
    bool refuse(const QModelIndex& index, const QString& problem) const;
    QString shownText(const engine::DisplayColumn& display, const Value& value) const;
    Value valueAt(const QModelIndex& index) const;
    std::vector<int> sortedOrder(int column, Qt::SortOrder order) const;
    void reorder(int column, Qt::SortOrder order);

    engine::DataView& view_;
    DropSources* drops_;
    QWidget* messageParent_;
    std::string definitionName_;
    std::vector<ShownColumn> shown_;  // by model column
    std::vector<int> modelColumn_;   // result column -> model column or -1
    std::map<int, QString> headings_;  // model column -> heading set in place of its label
    int rows_ = 0;                   // rows the attached views know of
    std::vector<int> order_;         // model row -> data row (from 0); empty: fetched order
    std::vector<int> places_;        // data row (from 0) -> model row; empty: fetched order
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;

    struct Pending {
        int top = -1, bottom = -1, left = -1, right = -1;
        bool empty() const { return top < 0; }
        void add(int row, int column);
    } pending_;
    bool totalsPending_ = false;
    bool flushQueued_ = false;
};

}  // namespace vandra::ui::grid
