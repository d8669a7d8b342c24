#include "reception/item_insert.h"

#include "model/sale_state.h"

namespace vandra::reception {
namespace {

// A certificate is one stock item: it may stand in xql or in gj, not in both.
// The row is inserted only when the other item table does not hold its
// number, in the same statement, so the check costs no round trip of its own.
std::string insertSql(const Target& target) {
    const std::string other = target.table == "xql" ? "gj" : "xql";
    return "INSERT INTO " + target.table + " (zsh, " + target.nameColumn +
           ", zl, jyrq, sc) SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM " + other + " WHERE zsh = ?)";
}

ItemRefusal rejection(const Transaction& tx) {
    const DbError e = tx.lastError();
    if (tx.dialect().isDuplicateKey(e)) return {ItemRefusal::Kind::NumberTaken, e};
    return {ItemRefusal::Kind::InsertFailed, e};
}

// One attempt in a unit of its own; the unit rolls back unless committed.
std::optional<ItemRefusal> tryInsert(ConnectionClaim& claim, const Target& target, const ReceptionRecord& record) {
    UnitOfWork unit(claim);
    Transaction& tx = unit.transaction();
    Statement* st = tx.cached(insertSql(target));
    const int rc = !st ? -1
                       : st->execute({ColumnType::Text, ColumnType::Text, ColumnType::Decimal, ColumnType::DateTime,
                                      ColumnType::Text, ColumnType::Text},
                                     {toValue(record.zsh), toValue(record.jdjg), toValue(record.zl),
                                      toValue(record.jyrq), Value(model::kUnsold), toValue(record.zsh)});
    if (rc < 0) return rejection(tx);
    if (rc == 100 || st->rowCount() == 0) return ItemRefusal{ItemRefusal::Kind::NumberTaken, {}};  // in the other table
    const DbStatus committed = unit.commit();
    if (!committed.ok()) return ItemRefusal{ItemRefusal::Kind::CommitFailed, committed.error()};
    return std::nullopt;
}

}  // namespace

std::optional<ItemRefusal> insertItem(ConnectionClaim& claim, const Target& target, const ReceptionRecord& record) {
    auto why = tryInsert(claim, target, record);
    if (why && claim.recoverConnection()) why = tryInsert(claim, target, record);
    return why;
}

}  // namespace vandra::reception
