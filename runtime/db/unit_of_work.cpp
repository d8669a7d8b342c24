#include "runtime/db/unit_of_work.h"

namespace vandra {

ConnectionClaim::ConnectionClaim(Transaction& tx, std::string what) : tx_(tx), what_(std::move(what)) {
    if (!tx_.claim_.empty()) {
        heldBy_ = tx_.claim_;
        return;
    }
    tx_.claim_ = what_.empty() ? std::string("处理数据") : what_;
    held_ = true;
    // A connection the server dropped, or one a failed reconnect left closed,
    // is opened afresh before the work starts: the first action after the
    // server is back then works.
    if (!tx_.connected() || tx_.connectionDead()) connectAfresh();
}

bool ConnectionClaim::connectAfresh() {
    if (connectFailed_ || tx_.connectString().empty()) return false;
    const DbError why = tx_.lastError();
    tx_.disconnect();
    if (tx_.connect() != 0) {
        connectFailed_ = true;  // the server is not there: the rest of this work is not held up again
        return false;
    }
    if (!why.text.empty()) tx_.record(DbStatus::failed(why));  // the failure that led here stays readable
    reconnected_ = true;
    return true;
}

ConnectionClaim::~ConnectionClaim() {
    if (held_) tx_.claim_.clear();
}

bool ConnectionClaim::recoverConnection() {
    if (!held_) return false;
    const bool lost = !tx_.connected() || tx_.connectionDead() || tx_.lastError().connectionClass();
    return lost && connectAfresh();
}

UnitOfWork::UnitOfWork(Transaction& tx, std::string what) : own_(std::in_place, tx, std::move(what)) {
    claim_ = &*own_;
    if (begun()) ++tx.openUnits_;
}

UnitOfWork::UnitOfWork(ConnectionClaim& claim) : claim_(&claim) {
    if (begun()) ++transaction().openUnits_;
}

UnitOfWork::~UnitOfWork() {
    if (begun() && !ended_) finish(false);
    if (begun()) --transaction().openUnits_;
}

DbStatus UnitOfWork::finish(bool commitWork) {
    if (!begun()) return claim_->refusal();
    if (ended_) return DbStatus::failed("数据库事务已经结束。");
    ended_ = true;
    Transaction& tx = transaction();
    if (!tx.connected()) return DbStatus::failed("没有连接数据库");
    const DbStatus status = tx.end(commitWork);
    if (!status.ok() && commitWork) tx.end(false);  // nothing of a failed commit may stay pending
    return status;
}

DbStatus UnitOfWork::commit() { return finish(true); }

DbStatus UnitOfWork::rollback() { return finish(false); }

}  // namespace vandra
