#pragma once
// Stock search ("库存查询"): items of both item tables found by certificate
// number (exactly or by its start; Enter in the number field searches at
// once, as a barcode scanner ends its number), by inspection-date range, by
// sale state and by name, in a read-only grid with totals. A certificate
// number held by both tables is marked in the grid and counted in the status
// line.
#include "stock/stock_search.h"
#include "stock/stock_window.h"

namespace vandra {
class ConnectionClaim;

class win_kccx : public stock::StockWindow {
    Q_OBJECT
public:
    win_kccx();

private:
    void create();
    void cb_1_clicked();  // 查询
    void cb_2_clicked();  // 返回
    void sle_zsh_entered();

    // The criteria as typed; false (operator told) when a date does not read.
    bool readCriteria(stock::SearchCriteria& criteria);
    bool readDate(const ui::SingleLineEdit* field, const Time& at, NDateTime& out);
    void search();
    bool searchOnce(ConnectionClaim& claim, const stock::SearchCriteria& criteria);
    void reportFound();

    ui::StaticText *st_1 = nullptr, *st_2 = nullptr, *st_3 = nullptr, *st_4 = nullptr, *st_5 = nullptr;
    ui::SingleLineEdit *sle_zsh = nullptr, *sle_rq1 = nullptr, *sle_rq2 = nullptr, *sle_mc = nullptr;
    ui::DropDownListBox *ddlb_fs = nullptr, *ddlb_sc = nullptr;
    ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr;
};

}  // namespace vandra
