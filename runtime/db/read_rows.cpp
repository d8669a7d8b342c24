/*
 * Gathers every row of a cached query as optional texts, with a null column as nothing.
 */
#include "runtime/db/read_rows.h"

namespace vandra {

DbStatus readRows(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types,
                  const std::vector<Value>& params, Rows& rows) {
    rows.clear();
    Statement* st = tx.cached(sql);
    // Rows stay empty when preparing or running fails.
    if (!st || st->execute(types, params) < 0) return DbStatus::failed(tx.lastError());
    const int columns = st->columnCount();
    while (st->fetch()) {
        rows.emplace_back();
        for (int c = 1; c <= columns; ++c) rows.back().push_back(st->text(c));
    }
    st->closeCursor();
    // Failed fetches and reads are recorded in the transaction, so sqlcode catches them.
    return tx.sqlcode() < 0 ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

}  // namespace vandra
