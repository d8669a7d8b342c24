#pragma once
// Stock-take ("盘点"): a scanner (keyboard input ending in Enter) or the
// keyboard enters certificate numbers into sle_zsh; each scan is looked up,
// stored and shown at once as in stock, sold, unknown, scanned twice or held
// by both item tables, with running counts. "结束盘点" closes the count and
// lists the unsold items of the chosen scope that were never scanned. A count
// in progress lives in the database, so closing the window or restarting the
// program does not lose it: the window goes on with it when opened again.
// Both lists are read-only grids and can be exported.
#include <optional>

#include "stock/stocktake_store.h"
#include "runtime/ui/work_window.h"

class QCloseEvent;

namespace vandra {
class ConnectionClaim;
namespace ui {
class DataGrid;
}

class win_pd : public ui::WorkWindow {
    Q_OBJECT
public:
    win_pd();

    // The count in progress, if any.
    const std::optional<Decimal>& countInProgress() const { return pdh_; }

protected:
    void open() override;

private:
    void create();
    void sle_zsh_entered();
    void cb_1_clicked();
    void cb_2_clicked();
    void cb_export_clicked();

    void scan(const std::string& zsh);
    bool storeScan(ConnectionClaim& claim, const std::string& zsh, stock::ScanResult& result, ui::Failure& failure);
    bool closeCount(ConnectionClaim& claim, stock::Scope scope, long long& missing, ui::Failure& failure);
    // Fetches a grid's rows of count `pdh` (none when there is no count).
    bool showRows(ConnectionClaim& claim, ui::DataGrid* grid, const std::optional<Decimal>& pdh, ui::Failure& failure);
    void showLast(stock::ScanResult result, const std::string& zsh);
    void showCounts();
    // The grid the export takes: the missing items once a count is closed, else the scans.
    ui::DataGrid* exportedGrid() const;

    ui::StaticText *st_1 = nullptr, *st_2 = nullptr, *st_3 = nullptr, *st_4 = nullptr, *st_5 = nullptr,
                   *st_last = nullptr, *st_counts = nullptr;
    ui::SingleLineEdit* sle_zsh = nullptr;
    ui::DropDownListBox* ddlb_fw = nullptr;
    ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr, *cb_export = nullptr;
    ui::DataGrid *dw_1 = nullptr, *dw_2 = nullptr;

    std::optional<Decimal> pdh_;      // the count in progress
    std::optional<Decimal> closed_;   // the count whose missing items dw_2 shows
};

}  // namespace vandra
