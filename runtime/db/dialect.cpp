#include "runtime/db/dialect.h"

#include <algorithm>
#include <cctype>

namespace vandra {
namespace {

std::string varchar(int width) { return "VARCHAR(" + std::to_string(width) + ")"; }

std::string numeric(int precision, int scale) {
    return "NUMERIC(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
}

// The smallest text greater than every text that starts with `prefix`: the
// prefix with its last character replaced by the next code point (UTF-8
// orders texts as their code points do). Empty when there is none.
std::string nextPrefix(const std::string& prefix) {
    size_t start = prefix.size();
    while (start > 0 && (static_cast<unsigned char>(prefix[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return {};
    --start;
    const auto* b = reinterpret_cast<const unsigned char*>(prefix.data() + start);
    const size_t len = prefix.size() - start;
    char32_t cp = len == 1 ? b[0] : len == 2 ? char32_t(b[0] & 0x1F) : len == 3 ? char32_t(b[0] & 0x0F) : char32_t(b[0] & 0x07);
    for (size_t i = 1; i < len; ++i) cp = (cp << 6) | (b[i] & 0x3F);
    ++cp;
    if (cp >= 0xD800 && cp < 0xE000) cp = 0xE000;
    if (cp > 0x10FFFF) return {};
    std::string out = prefix.substr(0, start);
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// Whether `text` has the name `word` at `at`, not the start of a longer name
// (the table gj is not the table gj_old).
bool nameAt(const std::string& text, size_t at, const std::string& word) {
    const size_t end = at + word.size();
    return at != std::string::npos && text.compare(at, word.size(), word) == 0 &&
           (end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'));
}

// SQLite keeps what it is given: the program checks widths and ranges itself.
class SQLiteDialect final : public Dialect {
public:
    const char* name() const override { return "SQLite"; }
    std::string comparable(const std::string& expr, ColumnType type) const override {
        return type == ColumnType::DateTime ? "datetime(" + expr + ")" : expr;
    }
    std::string sameAs(const std::string& left, const std::string& right) const override {
        return left + " IS " + right;
    }
    std::string columnDefinition(const std::string& column, ColumnType type, int width, int precision,
                                 int scale) const override {
        switch (type) {
            case ColumnType::Text: return column + " " + varchar(width);
            case ColumnType::Decimal: return column + " " + numeric(precision, scale);
            case ColumnType::DateTime: break;
        }
        return column + " TIMESTAMP";
    }
    bool enforcesColumnDefinitions() const override { return false; }
    bool keepsDateTimesAsText() const override { return true; }
    bool databaseIsLocalFile() const override { return true; }
    // LIKE ignores the case of A-Z here (not of other letters).
    BoundCondition containsIgnoringCase(const std::string& column, const std::string& text) const override {
        return {column + " LIKE ?" + likeEscape(), {ColumnType::Text}, {"%" + likeLiteral(text) + "%"}};
    }
    std::string schemaNamesQuery() const override {
        return "SELECT name FROM sqlite_master WHERE type IN ('table', 'index')";
    }
    // Without statistics the planner takes every table for a large one.
    std::vector<std::string> planStatements(const std::string& query) const override {
        return {"EXPLAIN QUERY PLAN " + query};
    }
    // "SCAN t" reads the table (or the whole of one of its indexes); a
    // search is "SEARCH t USING ...".
    bool stepReadsWhole(const std::string& step, const std::string& table) const override {
        return step.rfind("SCAN ", 0) == 0 && nameAt(step, 5, table);
    }
    // SQLite's LIKE ignores case and uses an index only with NOCASE collation;
    // the key indexes compare bytes, which a range between the prefix and the
    // next prefix uses directly (and where no wildcard exists).
    BoundCondition startsWith(const std::string& column, const std::string& prefix) const override {
        const std::string upper = nextPrefix(prefix);
        if (upper.empty())
            return {column + " >= ? AND substr(" + column + ", 1, length(?)) = ?",
                    {ColumnType::Text, ColumnType::Text, ColumnType::Text},
                    {prefix, prefix, prefix}};
        return {column + " >= ? AND " + column + " < ?", {ColumnType::Text, ColumnType::Text}, {prefix, upper}};
    }
    // Date-times are text here: strftime reads every form they are kept in.
    std::string periodOf(const std::string& dateTime, Period period) const override {
        return std::string("strftime('") + (period == Period::Day ? "%Y-%m-%d" : "%Y-%m") + "', " + dateTime + ")";
    }
    std::string daysBetween(const std::string& earlier, const std::string& later) const override {
        return "CAST(julianday(date(" + later + ")) - julianday(date(" + earlier + ")) AS INTEGER)";
    }
    // Decimals are floating point here, and round() of a half such as
    // 420.5 * 1.23 = 517.215 goes through text (slow on a million rows). The
    // exact product has at most eight places, so below ten million its float
    // is within half a unit of the eighth place: rounded to whole units of
    // it, then to hundredths in integers. Larger products take round().
    std::string productInHundredths(const std::string& a, const std::string& b) const override {
        const std::string p = "((" + a + ") * (" + b + "))";
        return "CASE WHEN ABS(" + p + ") < 10000000 THEN (CAST(ROUND(" + p + " * 100000000) AS INTEGER) + CASE WHEN " +
               p + " < 0 THEN -500000 ELSE 500000 END) / 1000000 ELSE ROUND(" + p + ", 2) * 100 END";
    }
    bool groupsBySorting() const override { return true; }
    // SQLite reports a duplicate key as a general error with this text.
    bool isDuplicateKey(const DbError& e) const override {
        return e.text.find("UNIQUE constraint failed") != std::string::npos;
    }
};

class PostgreSQLDialect final : public Dialect {
public:
    const char* name() const override { return "PostgreSQL"; }
    std::string sameAs(const std::string& left, const std::string& right) const override {
        return left + " IS NOT DISTINCT FROM " + right;
    }
    // Widths count GBK bytes; the program checks them before writing and the
    // database enforces them as well.
    std::string columnDefinition(const std::string& column, ColumnType type, int width, int precision,
                                 int scale) const override {
        switch (type) {
            case ColumnType::Text:
                return column + " " + varchar(width) + " CHECK (octet_length(convert_to(" + column +
                       ", 'GBK')) <= " + std::to_string(width) + ")";
            case ColumnType::Decimal: return column + " " + numeric(precision, scale);
            case ColumnType::DateTime: break;
        }
        return column + " TIMESTAMP(0)";
    }
    bool enforcesColumnDefinitions() const override { return true; }
    // Many rows in one UPDATE ... FROM (VALUES ...) RETURNING, whose returned
    // row numbers show which rows matched; each VALUES row is v(i, n0..,
    // k0.., o0..): its number, new values, retrieved key, retrieved values.
    bool batchesUpdates() const override { return true; }
    // 500 rows, or fewer within the protocol's 65,535 parameters a statement.
    size_t rowsPerBatch(size_t paramsPerRow) const override {
        return std::max<size_t>(1, std::min<size_t>(500, 65535 / std::max<size_t>(1, paramsPerRow)));
    }
    std::string batchUpdate(const BatchUpdate& b) const override {
        std::vector<std::string> names = {"i"}, marks, set, where;
        auto add = [&](const char* prefix, const std::vector<Column>& columns, auto&& condition) {
            for (size_t i = 0; i < columns.size(); ++i) {
                const std::string value = prefix + std::to_string(i);
                names.push_back(value);
                marks.push_back(typedParameter(columns[i].type));
                condition(columns[i].name, "v." + value);
            }
        };
        add("n", b.set, [&](const std::string& c, const std::string& v) { set.push_back(c + " = " + v); });
        add("k", b.key, [&](const std::string& c, const std::string& v) { where.push_back("t." + c + " = " + v); });
        add("o", b.compare, [&](const std::string& c, const std::string& v) { where.push_back(sameAs("t." + c, v)); });
        const std::string row = joined(marks, ", ");
        std::string values;
        for (size_t r = 1; r <= b.rows; ++r) values += (r > 1 ? ", (" : "(") + std::to_string(r) + ", " + row + ")";
        return "UPDATE " + b.table + " AS t SET " + joined(set, ", ") + " FROM (VALUES " + values + ") AS v(" +
               joined(names, ", ") + ") WHERE " + joined(where, " AND ") + " RETURNING v.i";
    }
    // The driver reads a whole result into its own memory before handing out
    // the first row (several times the grid's size for a large fetch); a
    // cursor keeps it to one part at a time. Inside the unit of work's
    // transaction, so the cursor ends with it whatever happens.
    CursorSql cursorFor(const std::string& select, size_t rows) const override {
        return {"DECLARE vandra_rows NO SCROLL CURSOR FOR " + select,
                "FETCH FORWARD " + std::to_string(rows) + " FROM vandra_rows", "CLOSE vandra_rows"};
    }
    std::string periodOf(const std::string& dateTime, Period period) const override {
        return "to_char(" + dateTime + (period == Period::Day ? ", 'YYYY-MM-DD')" : ", 'YYYY-MM')");
    }
    // A date minus a date is their distance in days.
    std::string daysBetween(const std::string& earlier, const std::string& later) const override {
        return "(CAST(" + later + " AS DATE) - CAST(" + earlier + " AS DATE))";
    }
    bool isDuplicateKey(const DbError& e) const override { return e.sqlstate == "23505"; }
    const char* lockRowsClause() const override { return " FOR UPDATE"; }
    bool sendsStatementsTogether() const override { return true; }
    // Compiling a query to machine code costs a few hundred milliseconds
    // whenever a search or fetch over many items is planned above the
    // server's threshold; the program's queries are scans and index lookups
    // that gain nothing from it, and an operator waits for every one.
    std::vector<SessionSetting> sessionSettings() const override {
        return {{"SET jit = off", "SHOW jit", "off", "-cjit=off"}};
    }
    // LIKE with a literal prefix: the planner turns it into a range on the
    // key index (the program's clusters use the C collation).
    BoundCondition startsWith(const std::string& column, const std::string& prefix) const override {
        return {column + " LIKE ?" + likeEscape(), {ColumnType::Text}, {likeLiteral(prefix) + "%"}};
    }
    // LIKE compares case; ILIKE ignores that of A-Z (under the C collation
    // of the program's clusters not that of other letters, as on SQLite).
    BoundCondition containsIgnoringCase(const std::string& column, const std::string& text) const override {
        return {column + " ILIKE ?" + likeEscape(), {ColumnType::Text}, {"%" + likeLiteral(text) + "%"}};
    }
    // Partitioned tables and indexes ('p', 'I') count too: their names are taken.
    std::string schemaNamesQuery() const override {
        return "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
               "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'i', 'I')";
    }
    // A table of a few rows is read whole however it is searched: with
    // sequential scans made dear (for the transaction only) the plan is the
    // one a large table gets.
    std::vector<std::string> planStatements(const std::string& query) const override {
        return {"SET LOCAL enable_seqscan = off", "EXPLAIN " + query};
    }
    bool stepReadsWhole(const std::string& step, const std::string& table) const override {
        const size_t at = step.find("Seq Scan on ");
        return at != std::string::npos && nameAt(step, at + 12, table);
    }

private:
    // A parameter marker typed for a VALUES list, whose column types the
    // server cannot infer from the markers.
    static std::string typedParameter(ColumnType type) {
        switch (type) {
            case ColumnType::Decimal: return "?::numeric";
            case ColumnType::DateTime: return "?::timestamp";
            case ColumnType::Text: break;
        }
        return "?::varchar";
    }
};

}  // namespace

std::string Dialect::likeLiteral(const std::string& text) const {
    const char escape = likeEscapeCharacter();
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == escape) out += escape;
        out += c;
    }
    return out;
}

std::string Dialect::likeEscape() const { return std::string(" ESCAPE '") + likeEscapeCharacter() + "'"; }

std::string Dialect::comparable(const std::string& expr, ColumnType) const { return expr; }

namespace {

// Every supported database, in the order the operator is told them.
const std::vector<const Dialect*>& dialects() {
    static const SQLiteDialect sqlite;
    static const PostgreSQLDialect postgres;
    static const std::vector<const Dialect*> all = {&sqlite, &postgres};
    return all;
}

}  // namespace

const Dialect* dialectFor(const std::string& dbmsName) {
    for (const Dialect* d : dialects())
        if (dbmsName == d->name()) return d;
    return nullptr;
}

std::string Dialect::postgresStartupOptions() {
    std::string options;
    for (const SessionSetting& s : dialectFor("PostgreSQL")->sessionSettings())
        options += (options.empty() ? "" : " ") + s.startupOption;
    return options;
}

std::vector<std::string> supportedDbmsNames() {
    std::vector<std::string> names;
    for (const Dialect* d : dialects()) names.emplace_back(d->name());
    return names;
}

}  // namespace vandra
