#include "runtime/engine/fetch_together.h"

#include <algorithm>
#include <optional>

#include "runtime/engine/fetch.h"

namespace vandra::engine {
namespace {

// The widest of the definitions: every part of the union gives that many
// columns, padded with nulls.
size_t widest(const std::vector<const Definition*>& defs) {
    size_t n = 0;
    for (const Definition* def : defs) n = std::max(n, def->columns.size());
    return n;
}

// "SELECT 2, CAST(q.mc AS VARCHAR), CAST(NULL AS VARCHAR) FROM (<select>) q":
// each definition's rows under its number, every value as text, so that the
// parts of the union agree on their column types.
std::string partOf(size_t number, const Definition& def, size_t columns) {
    std::string sql = "SELECT " + std::to_string(number);
    for (size_t c = 0; c < columns; ++c)
        sql += c < def.columns.size() ? ", CAST(q." + def.columns[c].name + " AS VARCHAR)" : ", CAST(NULL AS VARCHAR)";
    return sql + " FROM (" + def.select + ") q";
}

std::string unionOf(const std::vector<const Definition*>& defs) {
    std::string sql;
    const size_t columns = widest(defs);
    for (size_t i = 0; i < defs.size(); ++i) sql += (i ? " UNION ALL " : "") + partOf(i, *defs[i], columns);
    return sql;
}

// Reads the union's rows into their batches; false on an error.
bool readUnion(Transaction& tx, const std::vector<const Definition*>& defs, std::vector<RowBatch>& out) {
    auto st = tx.prepare(unionOf(defs));
    if (!st->prepared() || st->execute() < 0) return false;
    RowEncoder e;
    while (st->fetch()) {
        const auto number = st->text(1);
        const size_t i = number ? size_t(std::stoul(*number)) : defs.size();
        if (i >= defs.size()) continue;
        for (size_t c = 0; c < defs[i]->columns.size(); ++c) {
            const auto text = st->text(int(c + 2));
            if (text) addFetched(e, defs[i]->columns[c].type, *text);
            else e.addNull();
        }
        out[i].rows.push_back(StoredRow::placed(e.placeIn(out[i].arena), false));
    }
    return tx.sqlcode() >= 0;
}

void clearAll(std::vector<RowBatch>& out, size_t n) {
    out.clear();
    out.resize(n);
}

}  // namespace

bool fetchTogether(Transaction& tx, const std::vector<const Definition*>& defs, std::vector<RowBatch>& out) {
    clearAll(out, defs.size());
    if (defs.empty() || readUnion(tx, defs, out)) return tx.clearStatus(), true;
    if (defs.size() == 1) return clearAll(out, 1), false;
    // One broken table (dropped, altered elsewhere) spoils only its own rows:
    // each is read alone, and the first failure stays the one reported.
    clearAll(out, defs.size());
    std::optional<DbError> first;
    for (size_t i = 0; i < defs.size(); ++i) {
        std::vector<RowBatch> one(1);
        if (readUnion(tx, {defs[i]}, one)) out[i] = std::move(one[0]);
        else if (!first) first = tx.lastError();
    }
    if (!first) return tx.clearStatus(), true;
    tx.record(DbStatus::failed(*first));
    return false;
}

}  // namespace vandra::engine
