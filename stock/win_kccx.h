#pragma once
// Stock search ("库存查询"): items of both item tables found by certificate
// number (exactly or by its start; Enter in the number field searches at
// once, as a barcode scanner ends its number), by inspection-date range, by
// sale state and by name, in a read-only grid with totals. Each end of the
// date range is a date picker with a box beside it that says whether it
// bounds the search; both start clear, so the window first searches all
// dates. A certificate number held by both tables is marked in the grid and
// counted in the status line.
#include "model/stock_search.h"
#include "runtime/ui/work_window.h"

namespace vandra {

class uo_comctl_datetime;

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

    void onDateBoundToggled();

    // The criteria as entered; false (operator told) when a date does not read.
    bool readCriteria(model::SearchCriteria& criteria);
    // The picker's date at `at` when its box is ticked, else no bound.
    bool readBound(const ui::CheckBox* bounded, uo_comctl_datetime* picker, const Time& at, NDateTime& out);
    void search();
    bool searchOnce(ConnectionClaim& claim, const model::SearchCriteria& criteria, ui::Failure& failure);
    void reportFound();

    ui::SingleLineEdit *numberField = nullptr, *nameField = nullptr;
    ui::CheckBox *fromDateBounded = nullptr, *toDateBounded = nullptr;
    uo_comctl_datetime *fromDate = nullptr, *toDate = nullptr;
    ui::DropDownListBox *matchList = nullptr, *saleStateList = nullptr;
    ui::CommandButton *searchButton = nullptr, *closeButton = nullptr, *historyButton = nullptr;
    ui::DataGrid* resultGrid = nullptr;
};

}  // namespace vandra
