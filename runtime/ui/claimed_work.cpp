/*
 * Runs one window's database work under a claim on the shared connection and reports its outcome.
 * runClaimed refuses with a busy notice when the claim is not held, runs the work, and runs it
 * once more only when the first attempt failed and the claim could recover the connection.
 * Failures reach the operator as a notice. A successful run after a reconnect is told only on the
 * status line.
 */
#include "runtime/ui/claimed_work.h"

#include "runtime/messages/problem_text.h"
#include "runtime/ui/dialogs.h"

namespace vandra::ui {

Failure Failure::of(const QString& summary, const DbError& error) {
    return {summary, QString::fromStdString(messages::driverDetails(error))};
}

Failure Failure::of(const engine::DataView& view) {
    const engine::Problem& own = view.lastProblem();
    // A view that met no problem of its own is worded as a failed statement, with the connection's
    // last error as details.
    if (!own) return of(QString::fromStdString(messages::statementFailedText()), sqlca().lastError());
    return {QString::fromStdString(messages::problemText(own)), QString::fromStdString(messages::problemDetails(own))};
}

bool runClaimed(QWidget* window, const std::string& what, const ClaimedWork& work, const StatusLine& status) {
    ConnectionClaim claim(sqlca(), what);
    if (!claim.held()) {
        notice(window, QString::fromStdString(messages::busyText(claim.heldBy())));
        return false;
    }
    Failure failure;
    bool done = work(claim, failure);
    if (!done && claim.recoverConnection()) {
        // Cleared so the second attempt's reason does not mix with the first.
        failure = {};
        done = work(claim, failure);
    }
    const QString reconnected = QString::fromStdString(messages::reconnectedText());
    if (!done) {
        // A lost connection takes precedence: the reconnect note is added only while connected.
        if (!sqlca().connected()) failure.why += QString::fromStdString("\n" + messages::notConnectedText());
        else if (claim.reconnected()) failure.why += "\n" + reconnected;
        notice(window, failure.why, failure.details);
        return false;
    }
    // Without a status line a reconnect after success is not shown at all.
    if (claim.reconnected() && status) status(reconnected);
    return true;
}

}  // namespace vandra::ui
