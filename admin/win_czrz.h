#pragma once
// 操作记录 (owners only): the audit trail of a date range, filtered by
// operator, action and certificate number, in a read-only grid that exports
// like every grid (its context menu).
#include "runtime/ui/work_window.h"

namespace vandra {

class uo_comctl_datetime;

class win_czrz : public ui::WorkWindow {
    Q_OBJECT
public:
    win_czrz();
    ui::DataGrid* grid() const { return auditGrid; }

private:
    void create();
    void onSearch();
    void onClose();

    uo_comctl_datetime *fromDate = nullptr, *toDate = nullptr;
    ui::SingleLineEdit *operatorField = nullptr, *numberField = nullptr;
    ui::DropDownListBox* actionList = nullptr;
    ui::CommandButton *searchButton = nullptr, *closeButton = nullptr;
    ui::DataGrid* auditGrid = nullptr;
};

}  // namespace vandra
