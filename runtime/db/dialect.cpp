#include "db/dialect.h"

namespace vandra {
namespace {

std::string varchar(int width) { return "VARCHAR(" + std::to_string(width) + ")"; }

std::string numeric(int precision, int scale) {
    return "NUMERIC(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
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
};

}  // namespace

std::string Dialect::typedParameter(ColumnType) const { return "?"; }

std::string Dialect::comparable(const std::string& expr, ColumnType) const { return expr; }

const Dialect* dialectFor(const std::string& dbmsName) {
    static const SQLiteDialect sqlite;
    static const PostgreSQLDialect postgres;
    if (dbmsName == "SQLite") return &sqlite;
    if (dbmsName == "PostgreSQL") return &postgres;
    return nullptr;
}

}  // namespace vandra
