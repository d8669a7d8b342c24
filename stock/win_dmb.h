#pragma once
// Code-table upkeep ("代码表维护"): choose one of the six code tables, add,
// edit and delete its rows in the grid, save. A save checks widths and keys
// before sending anything and locates every changed or deleted row by what
// was read, so a change another workstation made meanwhile fails the save
// and nothing is written. Unsaved changes are never dropped without a
// question (switching tables, closing).
#include "stock/stock_window.h"

class QCloseEvent;

namespace vandra {
class ConnectionClaim;

class win_dmb : public stock::StockWindow {
    Q_OBJECT
public:
    win_dmb();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void create();
    void ddlb_table_selectionchanged(int index);
    void cb_1_clicked();  // 增加
    void cb_2_clicked();  // 删除
    void cb_3_clicked();  // 存盘
    void cb_4_clicked();  // 返回

    // Reads the chosen table into the grid; false (operator told) on failure.
    bool fetchTable(int index);
    bool saveOnce(ConnectionClaim& claim, QString& why);
    QString failureText() const;

    ui::StaticText* st_1 = nullptr;
    ui::DropDownListBox* ddlb_table = nullptr;
    ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr, *cb_3 = nullptr, *cb_4 = nullptr;
    int shown_ = -1;  // the table in the grid, as an index of codeTables()
};

}  // namespace vandra
