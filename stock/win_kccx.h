#pragma once
// Stock search ("库存查询"): items of both item tables found by certificate
// number (exactly or by its start; Enter in the number field searches at
// once, as a barcode scanner ends its number), by inspection-date range, by
// sale state and by name, in a read-only grid with totals. A certificate
// number held by both tables is marked in the grid and counted in the status
// line.
#include "model/stock_search.h"
#include "runtime/ui/work_window.h"

namespace vandra {

class win_kccx : public ui::WorkWindow {
    Q_OBJECT
public:
    win_kccx();
    ui::DataGrid* grid() const { return resultGrid; }

private:
    void create();
    void onSearch();
    void onClose();
    void onNumberEntered();
    void onHistory();

    // The criteria as typed; false (operator told) when a date does not read.
    bool readCriteria(model::SearchCriteria& criteria);
    void search();
    bool searchOnce(ConnectionClaim& claim, const model::SearchCriteria& criteria, ui::Failure& failure);
    void reportFound();

    ui::SingleLineEdit *numberField = nullptr, *fromDateField = nullptr, *toDateField = nullptr,
                       *nameField = nullptr;
    ui::DropDownListBox *matchList = nullptr, *saleStateList = nullptr;
    ui::CommandButton *searchButton = nullptr, *closeButton = nullptr, *historyButton = nullptr;
    ui::DataGrid* resultGrid = nullptr;
};

}  // namespace vandra
