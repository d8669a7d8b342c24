#pragma once
// The day's sales ("今日销售"): the sales and returns of a day or a range of
// days (today when opened), one row each, with the totals per payment method
// and returns netted in the totals line. The grid exports from its context
// menu like every grid.
#include "runtime/ui/work_window.h"

namespace vandra {

class win_xstj : public ui::WorkWindow {
    Q_OBJECT
public:
    win_xstj();
    ui::DataGrid* grid() const { return daySalesGrid; }

protected:
    void open() override;

private:
    void create();
    void onShow();
    void onClose();
    void reportTotals();

    ui::SingleLineEdit *fromDateField = nullptr, *toDateField = nullptr;
    ui::CommandButton *showButton = nullptr, *closeButton = nullptr;
    ui::DataGrid* daySalesGrid = nullptr;
};

}  // namespace vandra
