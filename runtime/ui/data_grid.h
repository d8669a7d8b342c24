#pragma once
// The grid control: a table over the rows of a data view it owns, with header
// labels, display formats, edit styles, the totals line fixed at its foot and
// frozen left columns for split horizontal scrolling. Windows use it as their
// `dw_1` and call the data view operations through it; view() gives the data
// view itself to code that works on rows without a widget.
//
// It behaves as a spreadsheet does: Enter (Shift+Enter) commits the cell and
// moves down (up); a click on a column label sorts the rows shown by that
// column (ascending, descending, then the fetched order again) while the data
// view keeps its own order for saves, totals and the row numbers messages
// name; Ctrl+F finds text; Ctrl+C copies the selected cells as tab-separated
// text; Ctrl+V pastes a column of values, all or nothing, and Ctrl+Z undoes
// that paste. The context menu offers the same (复制, 粘贴, 查找…, 排序) and
// "导出…" (grid_export.h), also reachable as the action "act_export". Column
// widths and the window's place are remembered per window in the user's
// settings (layout_memory.h).
#include <QWidget>

#include "runtime/engine/dataview.h"
#include "runtime/messages/problem_text.h"

class QMenu;
class QTableView;

namespace vandra::ui {

class DataGrid : public QWidget {
    Q_OBJECT
public:
    DataGrid(QWidget* parent, const QString& name, const std::string& definitionName);
    ~DataGrid() override;

    engine::DataView& view() { return *view_; }
    const engine::DataView& view() const { return *view_; }

    // The data view operations the windows use (see engine/dataview.h).
    const engine::Definition& def() const { return view_->def(); }
    int settransobject(Transaction& tx) { return view_->settransobject(tx); }
    long retrieve(const std::vector<Value>& arguments = {}) { return view_->retrieve(arguments); }
    long rowcount() const { return view_->rowcount(); }
    void reset() { view_->reset(); }
    std::optional<std::string> getitemstring(long row, const std::string& column) const {
        return view_->getitemstring(row, column);
    }
    NDecimal getitemdecimal(long row, const std::string& column) const { return view_->getitemdecimal(row, column); }
    NDateTime getitemdatetime(long row, const std::string& column) const {
        return view_->getitemdatetime(row, column);
    }
    int setitem(long row, const std::string& column, const Value& value) {
        return view_->setitem(row, column, value);
    }
    int setitems(long first, long last, const std::string& column, const Value& value) {
        return view_->setitems(first, last, column, value);
    }
    int accepttext() { return view_->accepttext(); }
    int update() { return view_->update(); }
    int resetupdate();
    long modifiedCount() const { return view_->modifiedCount(); }
    bool isModified(long row) const { return view_->isModified(row); }
    long importfile(const std::string& path) { return view_->importfile(path); }
    const engine::Problem& lastProblem() const { return view_->lastProblem(); }
    // The last problem in the operator's words; empty after success.
    std::string lastError() const { return messages::problemText(view_->lastProblem()); }

    // The table showing the rows (for tests and for focus handling).
    QTableView* table() const;
    // The totals line under the rows.
    QWidget* totalsLine() const;
    // Number of display columns kept in view on the left while scrolling sideways.
    void setFrozenColumns(int count);

    // The data view row (from 1) a cell of table() shows, and the cell of a
    // row and column name (invalid when not shown): the rows shown may be sorted.
    long rowOf(const QModelIndex& cell) const;
    QModelIndex cellOf(long row, const std::string& column) const;
    QModelIndex cellOf(long row, int shownColumn) const;

    // What the keys and the context menu do (see above).
    void copySelection();
    void pasteClipboard();
    bool undoPaste();
    void openFind();
    // The context menu for a model column (-1: none under the pointer).
    QMenu* contextMenu(int column);

    struct Parts;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    void applyDefinition();
    void offerMenu();
    void exportRows();
    int columnUnderPointer() const;
    void restoreWidths();
    void saveWidths() const;

    std::unique_ptr<engine::DataView> view_;
    std::unique_ptr<Parts> p;
};

}  // namespace vandra::ui
