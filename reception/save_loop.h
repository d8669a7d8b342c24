#pragma once
// The reception save shared by both windows: row by row from the first, each
// known row checked, inserted and committed on its own; a refused row is
// recorded with its reason and the loop goes on with the next. A row whose
// category is neither "镶嵌" nor "挂件" ends the loop there. The loop holds
// the shared connection for its whole length (one unit of work per row), so
// no other window's work lands between its rows.
#include <functional>
#include <string>
#include <vector>

#include "runtime/db/transaction.h"
#include "reception/reception_record.h"

class QWidget;

namespace vandra::reception {

struct SaveOutcome {
    long stored = 0;                        // rows inserted and committed
    std::vector<std::string> refusals;      // "第N行：reason", in row order
    long unknownCategoryRow = 0;            // row that ended the loop, or 0
    long cancelledAtRow = 0;                // first row not tried after a cancel, or 0
    std::string refused;                    // other work held the connection: nothing tried
    bool reconnected = false;               // the connection was lost and made afresh

    // The last row the save tried (stored, refused or ending the loop).
    long lastTriedRow(long addrow) const;
};

using RowReader = std::function<ReceptionRecord(long row)>;

// Saves rows 1..addrow through tx; shows a cancellable progress dialog over
// `parent` when the work takes longer than about half a second.
SaveOutcome saveRows(QWidget* parent, long addrow, const RowReader& readRow, const engine::Definition& grid,
                     Transaction& tx);

// "第N行数据类型错误" for the row that ended the loop.
std::string unknownCategoryText(long row);

// "共存入N条记录。", followed by the rows not stored and why, by the point
// where the loop stopped (a cancel, an unknown category) and by a reconnect.
std::string summaryText(const SaveOutcome& outcome);

}  // namespace vandra::reception
