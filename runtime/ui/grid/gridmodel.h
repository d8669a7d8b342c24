#pragma once
// A virtual table model over a DataView: one model column per display column
// (in display order), cells read from the engine only when a view asks for
// them, and changes followed through the engine's listener. Cell changes are
// gathered and sent as one dataChanged once control returns to the event loop,
// so that a script replacing a whole column costs one repaint, not one per row.
#include <QAbstractTableModel>
#include <map>
#include <vector>

#include "runtime/engine/dataview.h"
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

    // Sends the gathered changes now.
    void flushChanges();

signals:
    void totalsUpdated();
    void definitionChanged();

private:
    void rowsReset() override;
    void rowsAppended(long first, long count) override;
    void cellsChanged(long first, long last, int column) override;
    void totalsChanged() override { totalsPending_ = true; scheduleFlush(); }

    void readDefinition();
    void scheduleFlush();
    bool store(const QModelIndex& index, const QString& text);
    bool storeEntry(const QModelIndex& index, const QString& stored);
    bool refuse(const QModelIndex& index, const QString& problem) const;
    QString shownText(const engine::DisplayColumn& display, const Value& value) const;
    Value valueAt(const QModelIndex& index) const;

    engine::DataView& view_;
    DropSources* drops_;
    QWidget* messageParent_;
    std::string definitionName_;
    std::vector<ShownColumn> shown_;  // by model column
    std::vector<int> modelColumn_;   // result column -> model column or -1
    std::map<int, QString> headings_;  // model column -> heading set in place of its label
    int rows_ = 0;                   // rows the attached views know of

    struct Pending {
        int top = -1, bottom = -1, left = -1, right = -1;
        bool empty() const { return top < 0; }
        void add(int row, int column);
    } pending_;
    bool totalsPending_ = false;
    bool flushQueued_ = false;
};

}  // namespace vandra::ui::grid
