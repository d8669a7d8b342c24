#pragma once
// What the two supplement windows share: building their controls, filling the
// drop-down lists from the code tables, fetching an inspection-date range,
// writing one value into a whole column, running a price pass and saving.
// Each window keeps its own controls and one short method per event.
//
// Database work runs in units of work on the shared connection: a press that
// arrives while another window's work holds it is refused with a short
// message. Whole-column operations are all or nothing (a cancel or a refused
// value puts the grid back as it was) and the last one can be undone with
// Ctrl+Z until the next save or fetch. Unsaved changes are never dropped
// without a question.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/engine/dataview.h"
#include "supplement/price.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"
#include "runtime/values/value.h"

class QCloseEvent;

namespace vandra {
namespace admin {
struct AuditEntry;
}
class ConnectionClaim;
class uo_comctl_datetime;
namespace ui {
class DataGrid;
struct Failure;
}
}  // namespace vandra

namespace vandra::supplement {

// One code table copied into drop-down lists: for each row, the text of each
// column goes to its list, all in one pass.
struct CodeListFill {
    std::string definition;
    std::vector<std::pair<engine::ColumnIndex, ui::DropDownListBox*>> lists;
};

// Colours of the window's texts.
using ui::kButtonFace;
using ui::kDarkRed;
using ui::kGrey;
using ui::kTeal;
using ui::kWindowText;

class SupplementWindow : public ui::Window {
    Q_OBJECT
public:
    ui::DataGrid* grid() const { return dw_1; }
    // The line that acknowledges a save ("已存盘N行，HH:MM:SS"), naming the
    // rows saved that are sold by then ("已存盘N行，其中M件已售出（…），HH:MM:SS").
    QString statusText() const;

protected:
    SupplementWindow(const QString& name, const QString& title);

    // Control builders, positions and sizes in window units.
    ui::GroupBox* frame(int x, int y, int w, int h);
    ui::StaticText* heading(const QString& text);
    ui::StaticText* caption(const QString& name, const QString& text, int x, int y, int w, int h,
                            long color = kWindowText);
    ui::SingleLineEdit* entry(const QString& name, int x, int y, int w, int h);
    // A drop-down list; `dropHeight` is its height when dropped down.
    ui::DropDownListBox* list(const QString& name, int x, int y, int w, int dropHeight, int points = 9,
                              bool scrollBar = true);
    uo_comctl_datetime* picker(const QString& name, int x, int y, int w, int h);
    ui::DataGrid* itemGrid(const std::string& definition, int x, int y, int w, int h);
    template <class W>
    ui::CommandButton* command(const QString& name, const QString& text, int x, int y, int w, int h,
                               void (W::*clicked)()) {
        auto* b = button(name, text, x, y, w, h);
        connect(b, &QPushButton::clicked, this, [this, clicked] { (static_cast<W*>(this)->*clicked)(); });
        return b;
    }

    // Open event: the lists from the code tables, then the grid bound to sqlca.
    void fillLists(const std::vector<CodeListFill>& tables);
    // The items inspected from the start day 00:00:00 to the end day 23:59:59.
    void fetchDateRange(uo_comctl_datetime* from, uo_comctl_datetime* to);
    // Whole-column replaces from a list's text, an entry field's number or a picker's date-time.
    void replaceWithText(const ui::DropDownListBox* source, const std::string& column);
    void replaceWithNumber(const ui::SingleLineEdit* source, const std::string& column);
    void replaceWithDateTime(uo_comctl_datetime* source, const std::string& column);
    // One price pass over every row.
    void computePrices(ComputeOutcome (*pass)(engine::DataView&, const RowProgress&));
    // Writes the modified rows and commits; on any failure rolls back, tells
    // the operator and keeps every row modified.
    void saveRows();
    // Puts back the grid as it was before the last whole-column replace or compute.
    void undoColumnOperation();
    // Price tags for the selected rows (once the operator confirms that only
    // those are meant), or for all rows when none is selected; rows with
    // unsaved changes are not printed (their price is not stored yet).
    void printTags();

    // Closing asks before unsaved changes are dropped, and waits for work in progress.
    void closeEvent(QCloseEvent* event) override;

    ui::DataGrid* dw_1 = nullptr;

private:
    // Asked before a compute that would price rows from a missing input, and
    // before a save of rows changed since their last computation; true to go on.
    bool mayComputeWithMissingInputs();
    bool maySaveUncomputedRows();
    void replaceColumn(const std::string& column, const Value& thbl);
    long fetchOnce(ConnectionClaim& claim, const std::vector<Value>& range);
    bool saveOnce(ConnectionClaim& claim, long rows, const std::vector<admin::AuditEntry>& audit,
                  std::vector<std::string>& soldMeanwhile, ui::Failure& failure);
    std::vector<std::string> modifiedKeys() const;
    bool writeAudit(const std::vector<admin::AuditEntry>& audit, ui::Failure& failure);
    bool mayChangePrices(const QString& what);
    // The entry field's text as an exact number that fits the column; empty
    // text is 0 once the operator agrees. Tells the operator and gives null
    // for anything else.
    NDecimal entryNumber(const QString& text, const std::string& column);
    QString columnLabel(const std::string& column) const;
    void notice(const QString& text);
    void showStatus(const QString& text);

    ui::StaticText* st_status = nullptr;
    std::shared_ptr<engine::DataView::Snapshot> undo_;
    bool working_ = false;
};

}  // namespace vandra::supplement
