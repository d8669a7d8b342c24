#include "runtime/db/dialect.h"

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
    bool databaseIsLocalFile() const override { return true; }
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
    bool batchesUpdates() const override { return true; }
    // The driver reads a whole result into its own memory before handing out
    // the first row (several times the grid's size for a large fetch); a
    // cursor keeps it to one part at a time. Inside the unit of work's
    // transaction, so the cursor ends with it whatever happens.
    CursorSql cursorFor(const std::string& select, size_t rows) const override {
        return {"DECLARE vandra_rows NO SCROLL CURSOR FOR " + select,
                "FETCH FORWARD " + std::to_string(rows) + " FROM vandra_rows", "CLOSE vandra_rows"};
    }
    std::string typedParameter(ColumnType type) const override {
        switch (type) {
            case ColumnType::Decimal: return "?::numeric";
            case ColumnType::DateTime: return "?::timestamp";
            case ColumnType::Text: break;
        }
        return "?::varchar";
    }
    bool isDuplicateKey(const DbError& e) const override { return e.sqlstate == "23505"; }
    const char* lockRowsClause() const override { return " FOR UPDATE"; }
    // Compiling a query to machine code costs a few hundred milliseconds
    // whenever a search or fetch over many items is planned above the
    // server's threshold; the program's queries are scans and index lookups
    // that gain nothing from it, and an operator waits for every one.
    std::vector<std::string> sessionSettings() const override { return {"SET jit = off"}; }
    // LIKE with a literal prefix: the planner turns it into a range on the
    // key index (the program's clusters use the C collation).
    BoundCondition startsWith(const std::string& column, const std::string& prefix) const override {
        return {column + " LIKE ?" + likeEscape(), {ColumnType::Text}, {likeLiteral(prefix) + "%"}};
    }
};

}  // namespace

std::string Dialect::typedParameter(ColumnType) const { return "?"; }

std::string Dialect::likeLiteral(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

BoundCondition Dialect::contains(const std::string& column, const std::string& text) const {
    return {column + " LIKE ?" + likeEscape(), {ColumnType::Text}, {"%" + likeLiteral(text) + "%"}};
}

std::string Dialect::comparable(const std::string& expr, ColumnType) const { return expr; }

const Dialect* dialectFor(const std::string& dbmsName) {
    static const SQLiteDialect sqlite;
    static const PostgreSQLDialect postgres;
    if (dbmsName == "SQLite") return &sqlite;
    if (dbmsName == "PostgreSQL") return &postgres;
    return nullptr;
}

}  // namespace vandra
