#pragma once
// What differs between the databases the program runs on, in one place. The
// transaction reads the DBMS name once at connect and picks its dialect;
// nothing else asks which database it is. A DBMS without a dialect here is
// refused at connect (Transaction::refusedDbms() names it), never sent another
// database's SQL. Adding a database means a class in dialect.cpp, its setup
// in the scripts and its case in the test fixture.
#include <string>
#include <vector>

#include "runtime/db/db_error.h"
#include "runtime/values/value.h"

namespace vandra {

// A condition with the parameters it takes, in order.
struct BoundCondition {
    std::string sql;
    std::vector<ColumnType> types;
    std::vector<Value> params;
};

class Dialect {
public:
    virtual ~Dialect() = default;

    // The product name the driver reports ("SQLite", "PostgreSQL").
    virtual const char* name() const = 0;

    // An expression as the database compares values of that type: SQLite
    // keeps date-times as text, so "…:59", "…:59.000" and "…T…" compare in
    // the one form datetime() gives; elsewhere the expression as it stands.
    virtual std::string comparable(const std::string& expr, ColumnType type) const;
    // A condition true when `column` equals the next parameter, nulls included.
    std::string sameAsParameter(const std::string& column, ColumnType type) const {
        return sameAs(comparable(column, type), comparable("?", type));
    }

    // A column of CREATE TABLE: text(width) counts GBK bytes, decimals are
    // NUMERIC(precision, scale), date-times keep whole seconds.
    virtual std::string columnDefinition(const std::string& column, ColumnType type, int width, int precision,
                                         int scale) const = 0;

    // Whether many rows go in one UPDATE ... FROM (VALUES ...) RETURNING,
    // whose returned row numbers show which rows matched.
    virtual bool batchesUpdates() const { return false; }
    // A parameter marker typed for a VALUES list (only where batches are used).
    virtual std::string typedParameter(ColumnType type) const;
    // A condition true when two expressions are equal, nulls included.
    virtual std::string sameAs(const std::string& left, const std::string& right) const = 0;

    // Reading a long result in parts through a server-side cursor, where the
    // driver would otherwise hold the whole result in memory before the first
    // row is read: the statements that declare the cursor over a SELECT, fetch
    // its next `rows` rows, and close it. Empty where results stream anyway.
    struct CursorSql {
        std::string declare, fetch, close;
        bool empty() const { return declare.empty(); }
    };
    virtual CursorSql cursorFor(const std::string& /*select*/, size_t /*rows*/) const { return {}; }

    // Statements run once on a new connection to set the session up; one the
    // server refuses is skipped (the program works without it, only slower).
    virtual std::vector<std::string> sessionSettings() const { return {}; }

    // The clause after a SELECT that locks the rows it reads until the
    // transaction ends (" FOR UPDATE"); empty where the database has no row
    // locks and serialises writers by one lock on the whole database, which
    // its first write in a transaction takes.
    virtual const char* lockRowsClause() const { return ""; }

    // Whether the database is a file this process opens through the driver
    // (whose locks anything else in the process must not disturb).
    virtual bool databaseIsLocalFile() const { return false; }

    // A condition true when the text column starts with `prefix`, taken
    // literally (a '%' or '_' in it matches only itself), in a form the
    // column's index can serve.
    virtual BoundCondition startsWith(const std::string& column, const std::string& prefix) const = 0;
    // A condition true when the text column contains `text`, taken literally.
    BoundCondition contains(const std::string& column, const std::string& text) const;
    // `text` for a LIKE pattern: the wildcards and the escape character
    // itself preceded by the escape character (see likeEscape).
    static std::string likeLiteral(const std::string& text);
    // The ESCAPE clause that goes with likeLiteral.
    static const char* likeEscape() { return " ESCAPE '\\'"; }

    // Whether the failure is a duplicate primary key.
    virtual bool isDuplicateKey(const DbError& e) const = 0;
};

// The dialect of the DBMS the driver names, or nullptr when not supported.
const Dialect* dialectFor(const std::string& dbmsName);


}  // namespace vandra
