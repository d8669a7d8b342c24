#include "model/schema.h"

namespace vandra::model {
namespace {

std::string columnSql(const TableColumn& c, bool postgres) {
    std::string sql = c.name + " ";
    switch (c.type) {
    case ColumnType::Text:
        sql += "VARCHAR(" + std::to_string(c.width) + ")";
        // Widths count GBK bytes; the program checks them before writing and
        // PostgreSQL enforces them as well.
        if (postgres)
            sql += " CHECK (octet_length(convert_to(" + c.name + ", 'GBK')) <= " + std::to_string(c.width) + ")";
        break;
    case ColumnType::Decimal:
        sql += "NUMERIC(" + std::to_string(kDecimalPrecision) + "," + std::to_string(scaleOf(c)) + ")";
        break;
    case ColumnType::DateTime:
        sql += postgres ? "TIMESTAMP(0)" : "TIMESTAMP";
        break;
    }
    return sql;
}

// The index the inspection-date ranges use. SQLite compares the date-times
// as datetime() gives them (see the definitions), so that is what it indexes.
std::string jyrqIndexSql(const Table& t, bool postgres) {
    return "CREATE INDEX " + t.name + "_jyrq ON " + t.name + (postgres ? " (jyrq)" : " (datetime(jyrq))");
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

std::string createTableSql(const Table& t, bool postgres) {
    std::string sql = "CREATE TABLE " + t.name + " (";
    for (const auto& c : t.columns) {
        sql += columnSql(c, postgres);
        if (t.key.size() == 1 && t.key[0] == c.name) sql += " NOT NULL";
        sql += ", ";
    }
    sql += "PRIMARY KEY (" + joined(t.key) + "))";
    return sql;
}

bool tableExists(Transaction& tx, const std::string& name) {
    const std::string sql = tx.isPostgres()
        ? "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = ?"
        : "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?";
    auto st = tx.prepare(sql);
    if (st->execute({ColumnType::Text}, {Value(name)}) != 0) return false;
    const bool found = st->fetch();
    st->closeCursor();
    return found;
}

int createMissingTables(Transaction& tx) {
    const bool postgres = tx.isPostgres();
    for (const auto& t : tables()) {
        if (tableExists(tx, t.name)) continue;
        auto fail = [&tx] {
            const std::string text = tx.sqlerrtext, state = tx.sqlstate;
            tx.rollback();
            tx.sqlcode = -1;
            tx.sqlerrtext = text;
            tx.sqlstate = state;
            return -1;
        };
        if (tx.prepare(createTableSql(t, postgres))->execute() < 0) return fail();
        if (t.indexJyrq &&
            tx.prepare(jyrqIndexSql(t, postgres))->execute() < 0)
            return fail();
    }
    return tx.commit();
}

}  // namespace vandra::model
