#pragma once
// Stock-take ("盘点"): a scanner (keyboard input ending in Enter) or the
// keyboard enters certificate numbers into the scan field; each scan is
// looked up (letters in either case), stored and shown at once as in stock,
// sold, unknown, scanned twice or held by both item tables, with running
// counts. "查看未盘到" lists, at any time, the unsold items of the chosen
// scope not scanned so far; "结束盘点" closes the count and stores that list.
// A count in progress lives in the database, so closing the window or
// restarting the program does not lose it: the window goes on with it when
// opened again. Once a count has ended, its lists stay on screen until the
// operator agrees to start a new count with the next scan. Both lists are
// read-only grids and can be exported.
#include <optional>

#include "stock/stocktake_store.h"
#include "runtime/ui/work_window.h"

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
    void onScan();
    void onEndCount();
    void onShowMissing();
    void onExport();
    void onClose();

    // False when a count has ended here and the operator does not want a new one.
    bool mayStartNewCount();
    void scan(const std::string& zsh);
    void showStoredScan(const stock::Scan& found);
    bool storeScan(ConnectionClaim& claim, const std::string& zsh, stock::Scan& scan, ui::Failure& failure);
    bool closeCount(ConnectionClaim& claim, stock::Scope scope, long long& missing, ui::Failure& failure);
    // The count in progress was ended by another workstation: its lists stay on screen.
    void endedElsewhere(ui::Failure& failure, const QString& what);
    // Fetches a grid's rows of count `pdh` (none when there is no count).
    bool showRows(ConnectionClaim& claim, ui::DataGrid* grid, const std::optional<Decimal>& pdh, ui::Failure& failure);
    void showEndedMissing();
    bool showMissingSoFar(stock::Scope scope, long& missing);
    void dropFromMissing(const std::string& zsh);
    void showLast(const stock::Scan& scan);
    void showCounts();
    stock::Scope chosenScope() const;

    ui::StaticText *lastScanLabel = nullptr, *countsLabel = nullptr;
    ui::SingleLineEdit* scanField = nullptr;
    ui::DropDownListBox* rangeList = nullptr;
    ui::DataGrid *scanGrid = nullptr, *missingGrid = nullptr;

    std::optional<Decimal> pdh_;    // the count in progress
    std::optional<Decimal> ended_;  // the count that ended here, whose lists are on screen
    bool missingShown_ = false;     // missingGrid holds a list (of ended_, or so far of pdh_)
};

}  // namespace vandra
