#pragma once
// Code-table upkeep ("代码表维护"): choose one of the six code tables, add,
// edit and delete its rows in the grid, save. A save checks widths and keys
// before sending anything (keys are trimmed; an empty, repeated or swapped
// key is refused, naming the row) and locates every changed or deleted row
// by what was read, so a change another workstation made meanwhile fails the
// save and nothing is written. Unsaved changes are never dropped without a
// question (switching tables, closing).
#include <vector>

#include "admin/audit.h"
#include "runtime/ui/work_window.h"

class QCloseEvent;

namespace vandra {

class win_dmb : public ui::WorkWindow {
    Q_OBJECT
public:
    win_dmb();
    ui::DataGrid* grid() const { return codeGrid; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void create();
    void onTableChosen(int index);
    void onAdd();
    void onDelete();
    void onSave();
    void onClose();

    // Reads the chosen table into the grid; false (operator told) on failure.
    bool fetchTable(int index);
    void headSingleColumn(int index);
    bool saveOnce(ConnectionClaim& claim, const std::vector<admin::AuditEntry>& audit, ui::Failure& failure);
    bool mayEdit();

    ui::DropDownListBox* tableList = nullptr;
    ui::CommandButton *addButton = nullptr, *deleteButton = nullptr, *saveButton = nullptr, *closeButton = nullptr;
    ui::DataGrid* codeGrid = nullptr;
    // Rows deleted since the last save, as read: the save records them.
    std::vector<admin::AuditEntry> deletions_;
    int shown_ = -1;  // the table in the grid, as an index of codeTables()
};

}  // namespace vandra
