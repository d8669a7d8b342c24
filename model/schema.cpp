#include "model/schema.h"

#include <chrono>
#include <set>
#include <thread>

#include "runtime/db/unit_of_work.h"

namespace vandra::model {
namespace {

constexpr int kAttempts = 8;

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

DbStatus run(Transaction& tx, const std::string& sql) {
    tx.prepare(sql)->execute();
    return tx.sqlcode() < 0 ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

DbStatus createTable(Transaction& tx, const Table& t) {
    DbStatus s = run(tx, createTableSql(t, tx.dialect()));
    // The index the inspection-date ranges use, on the form the dialect compares.
    if (s.ok() && t.indexJyrq)
        s = run(tx, "CREATE INDEX " + t.name + "_jyrq ON " + t.name + " (" +
                        tx.dialect().comparable("jyrq", ColumnType::DateTime) + ")");
    for (const auto& column : t.indexed)
        if (s.ok()) s = run(tx, "CREATE INDEX " + t.name + "_" + column + " ON " + t.name + " (" + column + ")");
    return s;
}

// The names of the tables and indexes the database holds, in one query.
DbStatus existingNames(Transaction& tx, std::set<std::string>& names) {
    Statement* st = tx.cached(tx.dialect().schemaNamesQuery());
    if (!st || st->execute() < 0) return DbStatus::failed(tx.lastError());
    while (st->fetch()) names.insert(st->text(1).value_or(""));
    st->closeCursor();
    return tx.sqlcode() < 0 ? DbStatus::failed(tx.lastError()) : DbStatus::done();
}

// Asked first, so a start on a database that has the index takes no lock
// on the table (making an index waits for the other workstations' writes).
DbStatus createMissingIndex(Transaction& tx, const CaseBlindIndex& index, const std::set<std::string>& existing) {
    if (existing.count(index.name)) return DbStatus::done();
    std::vector<std::string> parts = index.leading;
    parts.push_back(tx.dialect().caseBlind(index.column));
    return run(tx, "CREATE INDEX IF NOT EXISTS " + index.name + " ON " + index.table + " (" + joined(parts) + ")");
}

// Indexes beyond the keys and the inspection dates: the time ranges of the
// sales and returns the reports read, a return's lines by return, and the
// items by the date their age in stock counts from (in the form the dialect
// compares), carrying the sale state and what the age report sums, so that
// report reads each age band as one range of the index alone.
struct ExtraIndex {
    const char *name, *table, *expression;
    ColumnType type;
    std::vector<std::string> carried;
};
const ExtraIndex kExtraIndexes[] = {
    {"xsd_xssj", "xsd", "xssj", ColumnType::DateTime, {}},
    {"thd_thsj", "thd", "thsj", ColumnType::DateTime, {}},
    {"thmx_thh", "thmx", "thh", ColumnType::Text, {}},
    {"gj_kl", "gj", kStockedSince, ColumnType::DateTime, {"sc", "jj", "zl", "sj"}},
    {"xql_kl", "xql", kStockedSince, ColumnType::DateTime, {"sc", "jj", "zl", "shj", "shz", "sj"}}};

// Made where missing, in a database made by an earlier version too; an
// existing index is left as it is (asked first, as below).
DbStatus createMissingIndexes(Transaction& tx, const std::set<std::string>& existing) {
    for (const ExtraIndex& i : kExtraIndexes) {
        if (existing.count(i.name)) continue;
        // An expression other than a column goes in parentheses, as PostgreSQL wants it.
        const std::string key = tx.dialect().comparable(i.expression, i.type);
        std::vector<std::string> parts = {key.find('(') == std::string::npos ? key : "(" + key + ")"};
        parts.insert(parts.end(), i.carried.begin(), i.carried.end());
        const DbStatus s =
            run(tx, std::string("CREATE INDEX IF NOT EXISTS ") + i.name + " ON " + i.table + " (" + joined(parts) + ")");
        if (!s.ok()) return s;
    }
    return DbStatus::done();
}

bool nothingMissing(const std::set<std::string>& existing) {
    for (const auto* list : {&tables(), &ownTables()})
        for (const auto& t : *list)
            if (!existing.count(t.name)) return false;
    for (const ExtraIndex& i : kExtraIndexes)
        if (!existing.count(i.name)) return false;
    for (const auto& index : caseBlindIndexes())
        if (!existing.count(index.name)) return false;
    return true;
}

// Manual commit for its lifetime, where the connection was in auto-commit:
// what it leaves uncommitted is rolled back before auto-commit returns.
class ManualCommit {
public:
    explicit ManualCommit(Transaction& tx) : tx_(tx), was_(tx.autocommit) {
        if (was_) tx_.setAutocommit(false);
    }
    ~ManualCommit() {
        if (!was_) return;
        tx_.end(false);
        tx_.setAutocommit(true);
    }
    ManualCommit(const ManualCommit&) = delete;
    ManualCommit& operator=(const ManualCommit&) = delete;

private:
    Transaction& tx_;
    bool was_;
};

// One attempt: every missing table and index in one unit of work, after
// one look at what the database holds.
DbStatus createMissingOnce(Transaction& tx) {
    UnitOfWork unit(tx, "建立数据表");
    if (!unit.begun()) return unit.claim().refusal();
    std::set<std::string> existing;
    if (const DbStatus s = existingNames(tx, existing); !s.ok()) return s;
    if (nothingMissing(existing)) return unit.commit();
    // What is made is made in one transaction, even on a connection whose
    // reads stand alone (the program's start).
    const ManualCommit manual(tx);
    for (const auto* list : {&tables(), &ownTables()})
        for (const auto& t : *list)
            if (!existing.count(t.name))
                if (const DbStatus s = createTable(tx, t); !s.ok()) return s;  // the unit rolls back
    if (const DbStatus s = createMissingIndexes(tx, existing); !s.ok()) return s;
    for (const auto& index : caseBlindIndexes())
        if (const DbStatus s = createMissingIndex(tx, index, existing); !s.ok()) return s;
    return unit.commit();
}

}  // namespace

std::string createTableSql(const Table& t, const Dialect& dialect) {
    std::string sql = "CREATE TABLE " + t.name + " (";
    for (const auto& c : t.columns) {
        sql += dialect.columnDefinition(c.name, c.type, c.width, kDecimalPrecision, scaleOf(c));
        if (t.key.size() == 1 && t.key[0] == c.name) sql += " NOT NULL";
        sql += ", ";
    }
    sql += "PRIMARY KEY (" + joined(t.key) + "))";
    return sql;
}

int createMissingTables(Transaction& tx) {
    DbStatus s;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        s = createMissingOnce(tx);
        if (s.ok()) return tx.record(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
    }
    return tx.record(s);
}

}  // namespace vandra::model
