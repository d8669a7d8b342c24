#pragma once
// What differs between the databases the program runs on, in one place. The
// transaction reads the DBMS name once at connect and picks its dialect;
// nothing else asks which database it is: code outside this class asks what
// the database does (batchesUpdates(), databaseIsLocalFile(), ...), never its
// name. A DBMS without a dialect here is refused at connect
// (Transaction::refusedDbms() names it, and the message lists
// supportedDbmsNames()), never sent another database's SQL. Adding a
// database means a class in dialect.cpp and its entry in dialects() there;
// README.md ("What a change touches") lists what else it takes.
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
    // A condition true when two expressions are equal, nulls included.
    virtual std::string sameAs(const std::string& left, const std::string& right) const = 0;

    // A column of CREATE TABLE: text(width) counts GBK bytes, decimals are
    // NUMERIC(precision, scale), date-times keep whole seconds.
    virtual std::string columnDefinition(const std::string& column, ColumnType type, int width, int precision,
                                         int scale) const = 0;
    // Whether the database refuses a value its column's definition does not
    // allow (a text wider than its width, a date that is no date). Where it
    // does not, the program's own checks before a save are all there is, and
    // rows another program wrote may hold such values: they are read as they are.
    virtual bool enforcesColumnDefinitions() const = 0;
    // Whether date-times are kept as the text they were written in rather
    // than as a date-time type (so comparable() brings them to one form).
    virtual bool keepsDateTimesAsText() const { return false; }

    // Updating many rows with one statement: the table, the columns the rows
    // set, their key columns, the other columns that locate a row (compared
    // with their retrieved values, nulls included), and the number of rows.
    struct Column {
        std::string name;
        ColumnType type;
    };
    struct BatchUpdate {
        std::string table;
        std::vector<Column> set, key, compare;
        size_t rows = 0;
    };
    // Whether updates of rows that keep their key go many to one statement.
    virtual bool batchesUpdates() const { return false; }
    // The most rows one batch statement may take when each row brings
    // `paramsPerRow` parameters (at least 1; only where batchesUpdates()).
    virtual size_t rowsPerBatch(size_t /*paramsPerRow*/) const { return 1; }
    // The statement that updates a batch of rows (only where batchesUpdates()).
    // Its parameters are, row after row, the new values of `set`, the
    // retrieved values of `key` and those of `compare`; its result has one row
    // for each row it found and updated, holding that row's number (from 1).
    virtual std::string batchUpdate(const BatchUpdate& /*batch*/) const { return {}; }

    // Reading a long result in parts through a server-side cursor, where the
    // driver would otherwise hold the whole result in memory before the first
    // row is read: the statements that declare the cursor over a SELECT, fetch
    // its next `rows` rows, and close it. Empty where results stream anyway.
    struct CursorSql {
        std::string declare, fetch, close;
        bool empty() const { return declare.empty(); }
    };
    virtual CursorSql cursorFor(const std::string& /*select*/, size_t /*rows*/) const { return {}; }

    // A setting made once on a new connection: the statement that makes it,
    // and a query whose one value is `value` while the setting is in force.
    struct SessionSetting {
        std::string statement, query, value;
        // The same as a server option given when the session starts ("-cjit=off").
        std::string startupOption;
    };
    // The settings a new connection is set up with; one the server refuses is
    // skipped (the program works without it, only slower). Nothing else in the
    // program changes the session.
    virtual std::vector<SessionSetting> sessionSettings() const { return {}; }
    // The start-up options of every session setting, for a driver that can
    // give them when the session starts (PostgreSQL's).
    static std::string postgresStartupOptions();

    // The clause after a SELECT that locks the rows it reads until the
    // transaction ends (" FOR UPDATE"); empty where the database has no row
    // locks and serialises writers by one lock on the whole database, which
    // its first write in a transaction takes.
    virtual const char* lockRowsClause() const { return ""; }
    // The driver takes a text of several statements, separated by ";", in one
    // go: each runs after the one before, in the same transaction.
    virtual bool sendsStatementsTogether() const { return false; }

    // Whether the database is a file this process opens through the driver
    // (whose locks anything else in the process must not disturb). Otherwise
    // it is a server, shared by the workstations, that can end this
    // connection's session (restarted, an administrator, the network): the
    // next unit of work then connects afresh.
    virtual bool databaseIsLocalFile() const { return false; }

    // A condition true when the text column starts with `prefix`, taken
    // literally (a '%' or '_' in it matches only itself), in a form the
    // column's index can serve.
    virtual BoundCondition startsWith(const std::string& column, const std::string& prefix) const = 0;
    // A condition true when the text column contains `text`, taken literally,
    // the letters A-Z and a-z matching either case (as an operator searching
    // for a name expects; Chinese has no case).
    virtual BoundCondition containsIgnoringCase(const std::string& column, const std::string& text) const = 0;
    // An expression of a text that is the same for texts differing only in
    // the case of the letters A-Z ("zs01" and "ZS01"), and that an index can
    // be made on, so an equality on it is an index lookup.
    virtual std::string caseBlind(const std::string& expr) const { return "UPPER(" + expr + ")"; }
    // A condition true when the text column equals `text`, the letters A-Z
    // matching either case; served by an index on caseBlind(column).
    BoundCondition equalsIgnoringCase(const std::string& column, const std::string& text) const {
        return {caseBlind(column) + " = " + caseBlind("?"), {ColumnType::Text}, {Value(text)}};
    }
    // A query without parameters whose rows name the tables and indexes of
    // the connection's schema, one a row: what a start asks once, instead of
    // one question per table and index.
    virtual std::string schemaNamesQuery() const = 0;

    // The character that makes the next character of a LIKE pattern literal.
    // Not a quote; the backslash by default, which a database whose string
    // literals read the backslash as an escape (MySQL's default mode) cannot take.
    virtual char likeEscapeCharacter() const { return '\\'; }
    // `text` for a LIKE pattern: the wildcards and the escape character
    // itself preceded by the escape character.
    std::string likeLiteral(const std::string& text) const;
    // The ESCAPE clause that goes with likeLiteral.
    std::string likeEscape() const;

    // How the database would carry out a query, for finding out why one is
    // slow (the tests look there that the searches use their indexes): the
    // statements to run in turn inside a transaction, the last of which shows
    // the plan, one step a row, each step's text in its last column. The plan
    // is the one for tables too large to read whole, whatever they hold now.
    virtual std::vector<std::string> planStatements(const std::string& query) const = 0;
    // Whether a step of such a plan reads `table` whole rather than searching it.
    virtual bool stepReadsWhole(const std::string& step, const std::string& table) const = 0;

    // Dates in aggregates (the owner's reports). The day ("2024-03-07") or
    // month ("2024-03") of a date-time expression, as text that sorts in
    // time order.
    enum class Period { Day, Month };
    virtual std::string periodOf(const std::string& dateTime, Period period) const = 0;
    // The whole calendar days from the date of `earlier` to the date of
    // `later` (date-time expressions; a parameter marker is one), an integer.
    virtual std::string daysBetween(const std::string& earlier, const std::string& later) const = 0;

    // The product of two decimal expressions of at most four places (the
    // program's decimals), rounded half away from zero to hundredths, as a
    // whole number of hundredths: exact, however the database keeps decimals.
    virtual std::string productInHundredths(const std::string& a, const std::string& b) const {
        return "ROUND((" + a + ") * (" + b + ") * 100)";
    }
    // Whether GROUP BY sorts every row it groups (the database has no hashed
    // aggregation): a few groups of many rows are then cheaper read as one
    // range of an index each than grouped.
    virtual bool groupsBySorting() const { return false; }

    // Whether the failure is a duplicate primary key.
    virtual bool isDuplicateKey(const DbError& e) const = 0;
};

// The dialect of the DBMS the driver names, or nullptr when not supported.
const Dialect* dialectFor(const std::string& dbmsName);

// The names of the databases the program supports, in the order the
// operator is told them.
std::vector<std::string> supportedDbmsNames();

}  // namespace vandra
