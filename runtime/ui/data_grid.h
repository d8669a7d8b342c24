#pragma once
// The grid control: a table over the rows of a data view it owns, with header
// labels, display formats, edit styles, the totals line fixed at its foot and
// frozen left columns for split horizontal scrolling. Windows use it as their
// `dw_1` and call the data view operations through it; view() gives the data
// view itself to code that works on rows without a widget. Its context menu
// offers "导出…" (grid_export.h), also reachable as the action "act_export".
#include <QWidget>

#include "runtime/engine/dataview.h"
#include "runtime/messages/problem_text.h"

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
    int resetupdate() { return view_->resetupdate(); }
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

    struct Parts;

private:
    void layOut();
    void applyDefinition();
    void offerExport();

    std::unique_ptr<engine::DataView> view_;
    std::unique_ptr<Parts> p;
};

}  // namespace vandra::ui
