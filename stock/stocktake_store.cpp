#include "stock/stocktake_store.h"

#include <algorithm>
#include <cstdlib>

#include "admin/audit.h"

#include "model/sale_state.h"
#include "runtime/db/dialect.h"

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

// Every row of a query, its first `columns` columns as text.
using Rows = std::vector<std::vector<std::optional<std::string>>>;
DbStatus allRows(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types,
                 const std::vector<Value>& params, int columns, Rows& rows) {
    rows.clear();
    Statement* st = tx.cached(sql);
    if (!st || st->execute(types, params) < 0) return failed(tx);
    while (st->fetch()) {
        auto& row = rows.emplace_back();
        for (int c = 1; c <= columns; ++c) row.push_back(st->text(c));
    }
    st->closeCursor();
    return tx.sqlcode() < 0 ? failed(tx) : DbStatus::done();
}

// An item whose number equals the scanned one but for case, with its sale state.
struct Candidate {
    std::string table, zsh;
    bool unsold = false;
};

// One item table's candidates: one statement, an index lookup.
DbStatus lookUp(Transaction& tx, const std::string& table, const std::string& scanned,
                std::vector<Candidate>& found) {
    const BoundCondition same = tx.dialect().equalsIgnoringCase("zsh", scanned);
    Rows rows;
    const DbStatus s = allRows(tx, "SELECT zsh, sc FROM " + table + " WHERE " + same.sql, same.types, same.params,
                               2, rows);
    for (const auto& row : rows) found.push_back({table, row[0].value_or(""), model::isUnsold(row[1])});
    return s;
}

// The stored number the scan means: the scanned one when an item has it
// exactly, else the one number found in another case; none found leaves the
// scanned number. Several numbers differing in case only are lookalikes.
void resolve(const std::vector<Candidate>& found, const std::string& scanned, Scan& scan) {
    scan.zsh = scanned;
    std::vector<std::string> numbers;
    for (const auto& c : found) {
        if (c.zsh == scanned) return;
        if (std::find(numbers.begin(), numbers.end(), c.zsh) == numbers.end()) numbers.push_back(c.zsh);
    }
    if (numbers.size() == 1) scan.zsh = numbers[0];
    if (numbers.size() > 1) {
        std::sort(numbers.begin(), numbers.end());
        scan.lookalikes = numbers;
    }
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

// One item table's unsold items the count has not scanned, as rows of the
// missing list. A scan stores the item's own number, so the scans are
// compared exactly (through their index on the number in either case).
engine::Query missingOf(const Dialect& dialect, const Decimal& pdh, const std::string& table,
                        const std::string& name) {
    const BoundCondition unsold = model::unsoldCondition(table);
    const std::string sql = "SELECT ?, '" + table + "', zsh, " + name + ", zl, sj FROM " + table + " WHERE " +
                            unsold.sql + " AND NOT EXISTS (SELECT 1 FROM pdmx WHERE pdmx.pdh = ? AND " +
                            dialect.caseBlind("pdmx.zsh") + " = " + dialect.caseBlind(table + ".zsh") +
                            " AND pdmx.zsh = " + table + ".zsh)";
    return {sql, {D, unsold.types[0], D}, {Value(pdh), unsold.params[0], Value(pdh)}};
}

// The tables a scope takes, each with the expression of its items' name.
std::vector<std::pair<std::string, std::string>> tablesOf(Scope scope) {
    std::vector<std::pair<std::string, std::string>> out;
    if (scope != Scope::Inlaid) out.emplace_back("gj", "COALESCE(pm, mc)");
    if (scope != Scope::Pendant) out.emplace_back("xql", "COALESCE(pm, bsmc, mc)");
    return out;
}

// Holds count `pdh` while it is open, for the rest of the unit of work. Where
// the database locks rows, the row is read and locked; where it locks the
// whole database at its first write, a write that changes nothing takes that
// lock (a read first would leave the scan's write to follow, which such a
// database refuses at once when another workstation committed in between).
// Either way it gives a row, or a row count, only while the count is open.
BoundCondition holdOpenCount(const Dialect& dialect, const Decimal& pdh) {
    const std::string lock = dialect.lockRowsClause();
    const std::string where = "pdh = ? AND jssj IS NULL";
    if (lock.empty()) return {"UPDATE pdb SET jssj = jssj WHERE " + where, {D}, {Value(pdh)}};
    return {"SELECT pdh FROM pdb WHERE " + where + lock, {D}, {Value(pdh)}};
}

// A statement with its parameters bound in the order of its markers.
struct BoundStatement {
    std::string sql;
    std::vector<ColumnType> types;
    std::vector<Value> params;
};

// Replaces each marker (":s") of `text` by "?" with its value.
BoundStatement bindMarkers(const std::string& text, const std::vector<std::pair<std::string, BoundCondition>>& markers) {
    BoundStatement out;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [marker, value] : markers) {
            if (text.compare(i, marker.size(), marker) != 0) continue;
            out.sql += value.sql;
            out.types.insert(out.types.end(), value.types.begin(), value.types.end());
            out.params.insert(out.params.end(), value.params.begin(), value.params.end());
            i += marker.size();
            replaced = true;
            break;
        }
        if (!replaced) out.sql += text[i++];
    }
    return out;
}

// The scan classified and stored in one statement, returning the stored
// row; nothing is stored while the count is closed, or when several stored
// numbers differ from the scanned one only in case (none exactly as
// scanned). The candidates are the items whose number equals the scanned
// one but for case; the number stored is the scanned one when an item has
// it exactly, else the one candidate number. A repeat is an earlier scan in
// the count of the item's own number, or, for an unknown number, of the
// number in either case. Result codes as ScanResult.
BoundStatement storeScanSql(const Dialect& d, const Decimal& pdh, const std::string& scanned) {
    const std::string text =
        "WITH cand AS (SELECT 'gj' AS t, zsh, sc FROM gj WHERE " + d.caseBlind("zsh") + " = " + d.caseBlind(":s") +
        " UNION ALL SELECT 'xql' AS t, zsh, sc FROM xql WHERE " + d.caseBlind("zsh") + " = " + d.caseBlind(":s") +
        "), pick AS (SELECT CASE WHEN EXISTS (SELECT 1 FROM cand WHERE zsh = :s) THEN :s"
        " WHEN (SELECT COUNT(DISTINCT zsh) FROM cand) = 1 THEN (SELECT MIN(zsh) FROM cand) ELSE :s END AS zsh,"
        " (EXISTS (SELECT 1 FROM cand WHERE zsh = :s) OR (SELECT COUNT(DISTINCT zsh) FROM cand) <= 1) AS known),"
        " seen AS (SELECT pick.zsh AS zsh,"
        " EXISTS (SELECT 1 FROM cand WHERE cand.zsh = pick.zsh AND cand.t = 'gj') AS ingj,"
        " EXISTS (SELECT 1 FROM cand WHERE cand.zsh = pick.zsh AND cand.t = 'xql') AS inxql,"
        " EXISTS (SELECT 1 FROM cand WHERE cand.zsh = pick.zsh AND :unsold) AS unsold,"
        " EXISTS (SELECT 1 FROM pdmx WHERE pdmx.pdh = :pdh AND " + d.caseBlind("pdmx.zsh") + " = " +
        d.caseBlind("pick.zsh") +
        " AND (pdmx.zsh = pick.zsh OR NOT EXISTS (SELECT 1 FROM cand WHERE cand.zsh = pick.zsh))) AS repeated"
        " FROM pick WHERE pick.known)"
        " INSERT INTO pdmx (pdh, xh, zsh, jg, bm, smsj)"
        " SELECT :pdh, COALESCE((SELECT MAX(xh) FROM pdmx WHERE pdh = :pdh), 0) + 1, zsh,"
        " CASE WHEN repeated THEN '4' WHEN ingj AND inxql THEN '5' WHEN NOT ingj AND NOT inxql THEN '3'"
        " WHEN unsold THEN '1' ELSE '2' END,"
        " CASE WHEN ingj AND inxql THEN 'gj,xql' WHEN ingj THEN 'gj' WHEN inxql THEN 'xql' END, :now"
        " FROM seen WHERE EXISTS (SELECT 1 FROM pdb WHERE pdb.pdh = :pdh AND pdb.jssj IS NULL)"
        " RETURNING xh, zsh, jg, bm, smsj";
    return bindMarkers(text, {{":unsold", model::unsoldCondition("cand")},
                              {":pdh", {"?", {D}, {Value(pdh)}}},
                              {":now", {"?", {DT}, {Value(DateTime::now())}}},
                              {":s", {"?", {T}, {Value(scanned)}}}});
}

// The stored row the statement returned, into the scan.
DbStatus readStoredScan(Transaction& tx, Statement& st, Scan& scan) {
    const auto xh = st.text(1), zsh = st.text(2), jg = st.text(3), bm = st.text(4), smsj = st.text(5);
    if (tx.sqlcode() < 0) return failed(tx);
    st.closeCursor();
    scan.xh = xh ? Decimal::parse(*xh).value_or(0) : Decimal(0);
    scan.zsh = zsh.value_or("");
    scan.result = ScanResult(jg ? std::atoi(jg->c_str()) : int(ScanResult::Unknown));
    scan.tables = bm.value_or("");
    scan.scannedAt = smsj ? DateTime::parse(*smsj).value_or(DateTime::now()) : DateTime::now();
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
    // The very first count has no row to take turns on. The number tried is
    // the one after the newest held, never one read later: a count another
    // workstation opened meanwhile then takes that number first, and the
    // next round joins it instead of opening a second count beside it.
    Decimal candidate = (newest ? newest->round(0) : Decimal(0)) + Decimal(1);
    for (int attempt = 0; s.ok() && attempt < 3; ++attempt) {
        s = holdCounts(tx, "jssj IS NULL", {}, open);
        if (s.ok() && open) {
            pdh = *open;
            return s;
        }
        bool opened = false;
        if (s.ok()) s = insertCount(tx, candidate, opened);
        if (s.ok() && opened) return pdh = candidate, s;
        candidate = candidate + Decimal(1);  // taken, and closed by the next round: the one after it
    }
    return s.ok() ? DbStatus::failed("盘点号被其他电脑同时占用，请再扫一次。") : s;
}

DbStatus recordScan(Transaction& tx, const Decimal& pdh, const std::string& scanned, Scan& scan) {
    scan = Scan{};
    const BoundStatement store = storeScanSql(tx.dialect(), pdh, scanned);
    const bool together = tx.dialect().sendsStatementsTogether();
    const BoundCondition hold = holdOpenCount(tx.dialect(), pdh);
    Statement* st = nullptr;
    bool open = false;
    if (together) {
        st = tx.cached(hold.sql + "; " + store.sql);
        std::vector<ColumnType> types = hold.types;
        std::vector<Value> params = hold.params;
        types.insert(types.end(), store.types.begin(), store.types.end());
        params.insert(params.end(), store.params.begin(), store.params.end());
        if (!st || st->execute(types, params) < 0) return failed(tx);
        open = st->fetch();  // the held count's row
        if (tx.sqlcode() < 0) return failed(tx);
        if (!st->nextResult()) return tx.sqlcode() < 0 ? failed(tx) : DbStatus::failed("盘点扫描没有结果。");
    } else {
        Statement* held = tx.cached(hold.sql);
        if (!held || held->execute(hold.types, hold.params) < 0) return failed(tx);
        open = tx.dialect().lockRowsClause()[0] ? held->fetch() : held->rowCount() > 0;
        held->closeCursor();
        if (tx.sqlcode() < 0) return failed(tx);
        st = tx.cached(store.sql);
        if (!st || st->execute(store.types, store.params) < 0) return failed(tx);
    }
    if (!open) return st->closeCursor(), DbStatus::notFound();
    if (st->fetch()) return readStoredScan(tx, *st, scan);
    st->closeCursor();
    if (tx.sqlcode() < 0) return failed(tx);
    // Nothing stored with the count open: several numbers differ from the
    // scanned one only in case.
    std::vector<Candidate> found;
    DbStatus s = lookUp(tx, "gj", scanned, found);
    if (s.ok()) s = lookUp(tx, "xql", scanned, found);
    if (s.ok()) resolve(found, scanned, scan);
    if (s.ok() && scan.lookalikes.empty()) s = DbStatus::failed("盘点扫描没有记下。");
    return s;
}

engine::Query missingSoFar(const Dialect& dialect, const Decimal& pdh, Scope scope) {
    engine::Query q;
    for (const auto& [table, name] : tablesOf(scope)) {
        const engine::Query part = missingOf(dialect, pdh, table, name);
        q.sql += (q.sql.empty() ? "" : " UNION ALL ") + part.sql;
        q.types.insert(q.types.end(), part.types.begin(), part.types.end());
        q.params.insert(q.params.end(), part.params.begin(), part.params.end());
    }
    return q;
}

DbStatus closeCount(Transaction& tx, const Decimal& pdh, Scope scope, long long& missing) {
    missing = 0;
    auto close = tx.prepare("UPDATE pdb SET jssj = ?, fw = ? WHERE pdh = ? AND jssj IS NULL");
    const int rc = close->execute({DT, T, D}, {Value(DateTime::now()), Value(std::string(scopeName(scope))), Value(pdh)});
    if (rc < 0) return failed(tx);
    if (rc == 100 || close->rowCount() == 0) return DbStatus::notFound();  // closed meanwhile
    // The missing items as they stand now, after every scan stored before the
    // close; one table at a time, so the count's number takes its column's type.
    for (const auto& [table, name] : tablesOf(scope)) {
        const engine::Query q = missingOf(tx.dialect(), pdh, table, name);
        auto st = tx.prepare("INSERT INTO pdqs (pdh, bm, zsh, mc, zl, sj) " + q.sql);
        const int stored = st->execute(q.types, q.params);
        if (stored < 0) return failed(tx);
        missing += stored == 0 ? st->rowCount() : 0;
    }
    return admin::audit(tx, {.action = admin::kStocktakeEnd, .table = "pdb", .key = pdh.toPlainString(),
                             .note = std::string(scopeName(scope)) + "，未扫描" + std::to_string(missing) + "件"});
}

}  // namespace vandra::stock
