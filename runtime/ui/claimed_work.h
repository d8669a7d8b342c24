#pragma once
// Database work started from a window. Every window runs it through
// runClaimed, the one place that claims the shared connection, says "busy"
// when other work holds it, tries once more after the connection was made
// afresh, and tells the operator what failed (in Chinese, the driver's own
// words only in the notice's details part) and that the connection was
// restored. A window only says what the work is and what one attempt does.
#include <QString>
#include <functional>
#include <string>

#include "runtime/db/unit_of_work.h"
#include "runtime/engine/dataview.h"

class QWidget;

namespace vandra::ui {

// Why an attempt failed: the operator's words and, apart, the driver's.
struct Failure {
    QString why;
    QString details;
    // A failed statement: `summary` for the operator, the driver's error as details.
    static Failure of(const QString& summary, const DbError& error);
    // What a data view's last operation met; a failure without a problem of
    // its own is the connection's last error.
    static Failure of(const engine::DataView& view);
};

// One attempt under the claim: true when done, else `failure` says why.
using ClaimedWork = std::function<bool(ConnectionClaim& claim, Failure& failure)>;
// Where a window shows a line of status (the reconnect notice goes there).
using StatusLine = std::function<void(const QString&)>;

// Runs `work` under a claim named `what` ("存盘", "查询"): true when it is
// done. False when other work held the connection or the work failed, each
// already told to the operator in a notice over `window`.
bool runClaimed(QWidget* window, const std::string& what, const ClaimedWork& work, const StatusLine& status = {});

}  // namespace vandra::ui
