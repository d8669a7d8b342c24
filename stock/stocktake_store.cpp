#include "stock/stocktake_store.h"

#include "admin/audit.h"

#include "model/sale_state.h"

namespace vandra::stock {
namespace {

const ColumnType T = ColumnType::Text, D = ColumnType::Decimal, DT = ColumnType::DateTime;

DbStatus failed(Transaction& tx) { return DbStatus::failed(tx.lastError()); }

// The first column of the first row of a query (nullopt when there is no row or it is null).
DbStatus firstValue(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types,
                    const std::vector<Value>& params, std::optional<std::string>& value, bool& found) {
    value.reset();
    found = false;
    Statement* st = tx.cached(sql);
    if (!st || st->execute(types, params) < 0) return failed(tx);
    if (st->fetch()) {
        found = true;
        value = st->text(1);
    }
    st->closeCursor();
    return tx.sqlcode() < 0 ? failed(tx) : DbStatus::done();
}

// Whether the item table holds the number, and whether it is unsold there.
DbStatus lookUp(Transaction& tx, const std::string& table, const std::string& zsh, bool& found, bool& unsold) {
    std::optional<std::string> sc;
    const DbStatus s = firstValue(tx, "SELECT sc FROM " + table + " WHERE zsh = ?", {T}, {Value(zsh)}, sc, found);
    unsold = model::isUnsold(sc);
    return s;
}

ScanResult classify(bool repeated, bool inGj, bool gjUnsold, bool inXql, bool xqlUnsold) {
    if (repeated) return ScanResult::Repeated;
    if (inGj && inXql) return ScanResult::BothTables;
    if (!inGj && !inXql) return ScanResult::Unknown;
    return (inGj ? gjUnsold : xqlUnsold) ? ScanResult::InStock : ScanResult::Sold;
}

// The number after the highest of a numeric column's values (1 when there is none).
DbStatus nextNumber(Transaction& tx, const std::string& sql, const std::vector<Value>& params, Decimal& next) {
    std::optional<std::string> last;
    bool found = false;
    std::vector<ColumnType> types(params.size(), D);
    const DbStatus s = firstValue(tx, sql, types, params, last, found);
    next = (last ? Decimal::parse(*last).value_or(0) : Decimal(0)).round(0) + Decimal(1);
    return s;
}

// Holds the counts meeting `condition` (with `params`) for the rest of the
// unit of work, and gives the newest of them. Where the database locks rows,
// they are read and locked at once. Where it locks the whole database at its
// first write, a write that changes nothing comes first: a read first would
// leave the scan's write to follow, which such a database refuses at once
// (busy) when another workstation committed in between, instead of waiting.
DbStatus holdCounts(Transaction& tx, const std::string& condition, const std::vector<Value>& params,
                    std::optional<Decimal>& newest) {
    newest.reset();
    const std::vector<ColumnType> types(params.size(), D);
    const std::string lock = tx.dialect().lockRowsClause();
    if (lock.empty()) {
        Statement* take = tx.cached("UPDATE pdb SET jssj = jssj WHERE " + condition);
        if (!take || take->execute(types, params) < 0) return failed(tx);
    }
    Statement* st = tx.cached("SELECT pdh FROM pdb WHERE " + condition + " ORDER BY pdh" + lock);
    if (!st || st->execute(types, params) < 0) return failed(tx);
    while (st->fetch())
        if (const auto text = st->text(1)) newest = Decimal::parse(*text);
    st->closeCursor();
    return tx.sqlcode() < 0 ? failed(tx) : DbStatus::done();
}

// Opens count `pdh` unless another workstation opened that number first
// (then `opened` is false and nothing is written).
DbStatus insertCount(Transaction& tx, const Decimal& pdh, bool& opened) {
    Statement* st = tx.cached("INSERT INTO pdb (pdh, kssj) VALUES (?, ?) ON CONFLICT DO NOTHING");
    const int rc = st ? st->execute({D, DT}, {Value(pdh), Value(DateTime::now())}) : -1;
    if (rc < 0) return failed(tx);
    opened = rc == 0 && st->rowCount() > 0;
    return DbStatus::done();
}

// One item table's unsold items the count never scanned, into pdqs.
DbStatus storeMissing(Transaction& tx, const Decimal& pdh, const std::string& table, const std::string& name,
                      long long& missing) {
    const BoundCondition unsold = model::unsoldCondition(table);
    const std::string sql = "INSERT INTO pdqs (pdh, bm, zsh, mc, zl, sj) SELECT ?, '" + table + "', zsh, " + name +
                            ", zl, sj FROM " + table + " WHERE " + unsold.sql +
                            " AND NOT EXISTS (SELECT 1 FROM pdmx WHERE pdmx.pdh = ? AND pdmx.zsh = " + table +
                            ".zsh)";
    auto st = tx.prepare(sql);
    const int rc = st->execute({D, unsold.types[0], D}, {Value(pdh), unsold.params[0], Value(pdh)});
    if (rc < 0) return failed(tx);
    missing += rc == 0 ? st->rowCount() : 0;
    return DbStatus::done();
}

}  // namespace

const char* scopeName(Scope scope) {
    switch (scope) {
        case Scope::Pendant: return "挂件";
        case Scope::Inlaid: return "镶嵌";
        default: return "全部";
    }
}

DbStatus findOpenCount(Transaction& tx, std::optional<Decimal>& pdh) {
    std::optional<std::string> value;
    bool found = false;
    const DbStatus s = firstValue(tx, "SELECT MAX(pdh) FROM pdb WHERE jssj IS NULL", {}, {}, value, found);
    pdh = value ? Decimal::parse(*value) : std::nullopt;
    return s;
}

DbStatus joinOrBeginCount(Transaction& tx, Decimal& pdh) {
    // Workstations starting to count take turns on the newest count, open or
    // closed: one that waited for another's turn sees the count it opened.
    std::optional<Decimal> newest, open;
    DbStatus s = holdCounts(tx, "pdh = (SELECT MAX(pdh) FROM pdb)", {}, newest);
    // The very first count has no row to take turns on: a number taken
    // meanwhile is that workstation's new count, the next round joins it.
    for (int attempt = 0; s.ok() && attempt < 3; ++attempt) {
        s = holdCounts(tx, "jssj IS NULL", {}, open);
        if (s.ok() && open) {
            pdh = *open;
            return s;
        }
        bool opened = false;
        if (s.ok()) s = nextNumber(tx, "SELECT MAX(pdh) FROM pdb", {}, pdh);
        if (s.ok()) s = insertCount(tx, pdh, opened);
        if (s.ok() && opened) return s;
    }
    return s.ok() ? DbStatus::failed("盘点号被其他电脑同时占用，请再扫一次。") : s;
}

DbStatus recordScan(Transaction& tx, const Decimal& pdh, const std::string& zsh, ScanResult& result,
                    std::string& tables) {
    std::optional<Decimal> open;
    std::optional<std::string> value;
    bool repeated = false, inGj = false, gjUnsold = false, inXql = false, xqlUnsold = false;
    DbStatus s = holdCounts(tx, "jssj IS NULL AND pdh = ?", {Value(pdh)}, open);
    if (s.ok() && !open) return DbStatus::notFound();
    if (s.ok())
        s = firstValue(tx, "SELECT xh FROM pdmx WHERE pdh = ? AND zsh = ?", {D, T}, {Value(pdh), Value(zsh)}, value,
                       repeated);
    if (s.ok()) s = lookUp(tx, "gj", zsh, inGj, gjUnsold);
    if (s.ok()) s = lookUp(tx, "xql", zsh, inXql, xqlUnsold);
    Decimal xh = 1;
    if (s.ok()) s = nextNumber(tx, "SELECT MAX(xh) FROM pdmx WHERE pdh = ?", {Value(pdh)}, xh);
    if (!s.ok()) return s;
    result = classify(repeated, inGj, gjUnsold, inXql, xqlUnsold);
    tables = inGj && inXql ? "gj,xql" : inGj ? "gj" : inXql ? "xql" : "";
    const Value bm = tables.empty() ? Value() : Value(tables);
    if (tx.execute("INSERT INTO pdmx (pdh, xh, zsh, jg, bm, smsj) VALUES (?, ?, ?, ?, ?, ?)", {D, D, T, T, T, DT},
                   {Value(pdh), Value(xh), Value(zsh), Value(std::to_string(int(result))), bm,
                    Value(DateTime::now())}) < 0)
        return failed(tx);
    return DbStatus::done();
}

DbStatus closeCount(Transaction& tx, const Decimal& pdh, Scope scope, long long& missing) {
    missing = 0;
    auto close = tx.prepare("UPDATE pdb SET jssj = ?, fw = ? WHERE pdh = ? AND jssj IS NULL");
    const int rc = close->execute({DT, T, D}, {Value(DateTime::now()), Value(std::string(scopeName(scope))), Value(pdh)});
    if (rc < 0) return failed(tx);
    if (rc == 100 || close->rowCount() == 0) return DbStatus::notFound();  // closed meanwhile
    DbStatus s;
    if (scope != Scope::Inlaid) s = storeMissing(tx, pdh, "gj", "COALESCE(pm, mc)", missing);
    if (s.ok() && scope != Scope::Pendant) s = storeMissing(tx, pdh, "xql", "COALESCE(pm, bsmc, mc)", missing);
    if (s.ok())
        s = admin::audit(tx, {.action = admin::kStocktakeEnd, .table = "pdb", .key = pdh.toPlainString(),
                              .note = std::string(scopeName(scope)) + "，未扫描" + std::to_string(missing) + "件"});
    return s;
}

}  // namespace vandra::stock
