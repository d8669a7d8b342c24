/*
 * Reads and writes named settings through cached statements on the caller's transaction. After
 * each step, a negative sqlcode becomes a failed status carrying the transaction's last error.
 */
#include "stock/settings_store.h"

namespace vandra::stock {
namespace {

DbStatus status(Transaction& tx) {
    return tx.sqlcode() < 0 ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

}  // namespace

DbStatus readSetting(Transaction& tx, const std::string& name, std::optional<std::string>& value) {
    value.reset();
    Statement* st = tx.cached("SELECT csz FROM xtcs WHERE csm = ?");
    if (!st) return DbStatus::failed(tx.lastError());
    if (st->execute({ColumnType::Text}, {Value(name)}) < 0) return status(tx);
    // A stored null reads as an empty string, so only a missing row leaves the value empty.
    if (st->fetch()) value = st->text(1).value_or("");
    st->closeCursor();
    return status(tx);
}

DbStatus writeSetting(Transaction& tx, const std::string& name, const std::string& value) {
    Statement* update = tx.cached("UPDATE xtcs SET csz = ? WHERE csm = ?");
    if (!update) return DbStatus::failed(tx.lastError());
    const int rc = update->execute({ColumnType::Text, ColumnType::Text}, {Value(value), Value(name)});
    if (rc < 0) return status(tx);
    // The setting counts as replaced only when the update succeeds and changes at least one row;
    // otherwise a new row is inserted below.
    if (rc == 0 && update->rowCount() > 0) return DbStatus::done();
    // No row yet (an UPDATE that matches nothing reports 100 or a count of 0).
    if (tx.execute("INSERT INTO xtcs (csm, csz) VALUES (?, ?)", {ColumnType::Text, ColumnType::Text},
                   {Value(name), Value(value)}) < 0)
        return status(tx);
    return DbStatus::done();
}

}  // namespace vandra::stock
