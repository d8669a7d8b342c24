#pragma once
// Units of work on the shared transaction. All windows share one connection,
// and a long save lets the event loop run (its progress dialog), so without a
// guard another window's COMMIT or ROLLBACK could land in the middle of it.
//
// ConnectionClaim marks the connection as held by one piece of work ("存盘",
// "检索") for as long as it lives; while it is held every further claim is
// refused, however the press that asked for it arrived. UnitOfWork is one
// database transaction inside a claim: begun by the code that will commit
// it, rolled back by its destructor unless committed, ended exactly once. A
// unit may own its claim (the usual case) or run inside one its caller holds
// (the reception save: one claim for the loop, one unit per row).
//
// A claim that finds no connection, or one dropped by the server, connects
// afresh before the work starts; work that fails because the connection went
// meanwhile can ask the claim to reconnect (recoverConnection) and try once
// more. Once connecting has failed the claim does not try again: one action
// never waits on a server that is down more than once.
#include <optional>
#include <string>

#include "runtime/db/transaction.h"

namespace vandra {

class ConnectionClaim {
public:
    ConnectionClaim(Transaction& tx, std::string what);
    ~ConnectionClaim();
    ConnectionClaim(const ConnectionClaim&) = delete;
    ConnectionClaim& operator=(const ConnectionClaim&) = delete;

    // False when other work held the connection: nothing may be done then.
    bool held() const { return held_; }
    // What the work that held the connection when this claim was refused is doing.
    const std::string& heldBy() const { return heldBy_; }
    // A refused claim as a failed status, for code that passes statuses up.
    DbStatus refusal() const { return DbStatus::failed("the connection is held by other work: " + heldBy_); }
    Transaction& transaction() const { return tx_; }

    // After a failure: when the connection is gone (or was never made),
    // connects afresh and returns true (the work may be tried once more);
    // false otherwise, or when connecting has failed once under this claim.
    bool recoverConnection();
    // Whether this claim has connected afresh, at its start or since.
    bool reconnected() const { return reconnected_; }

private:
    bool connectAfresh();

    Transaction& tx_;
    std::string what_, heldBy_;
    bool held_ = false;
    bool reconnected_ = false;
    bool connectFailed_ = false;
};

class UnitOfWork {
public:
    // A unit with a claim of its own; begun() says whether it got one.
    UnitOfWork(Transaction& tx, std::string what);
    // A unit inside a claim the caller holds.
    explicit UnitOfWork(ConnectionClaim& claim);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    bool begun() const { return claim_->held(); }
    ConnectionClaim& claim() { return *claim_; }
    Transaction& transaction() const { return claim_->transaction(); }

    // Ends the unit. A failed COMMIT rolls back what it could (the failure
    // is returned; nothing of the unit stays). A second end is refused.
    DbStatus commit();
    DbStatus rollback();

private:
    DbStatus finish(bool commitWork);

    std::optional<ConnectionClaim> own_;
    ConnectionClaim* claim_;
    bool ended_ = false;
};

}  // namespace vandra
