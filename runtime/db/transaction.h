#pragma once
// A database transaction over the ODBC C API: one connection, auto-commit off
// by default, prepared statements with bound parameters, status code and the
// driver's error text. UTF-8 goes through the narrow (char) API.
#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "values/value.h"

namespace vandra {

class Transaction;

// One prepared statement. Parameters are bound per execution; values are
// never spliced into SQL text.
class Statement {
public:
    Statement(Transaction& tx, std::string sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return prepared_; }
    const std::string& sql() const { return sql_; }

    // Executes with the given parameters (type per parameter, so a null is typed).
    // Returns 0 on success, 100 when nothing was found/changed, -1 on error; the
    // transaction's status and error text are set either way.
    int execute(const std::vector<ColumnType>& types, const std::vector<Value>& params);
    int execute() { return execute({}, {}); }
    long long rowCount() const { return rowCount_; }

    // Result rows after execute(): fetch() moves to the next row; text() reads
    // a column (1-based) as UTF-8, null as nullopt.
    bool fetch();
    std::optional<std::string> text(int column);
    int columnCount();
    void closeCursor();

    SQLHSTMT handle() const { return stmt_; }

private:
    void bind(int index, ColumnType type, const Value& value);

    Transaction& tx_;
    std::string sql_;
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    bool prepared_ = false;
    long long rowCount_ = 0;
    // Buffers of bound parameters; stable until the next execute.
    std::vector<std::string> buffers_;
    std::vector<SQLLEN> lengths_;
    std::string fetchBuffer_;
};

class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Settings, as the program gives them before CONNECT.
    std::string dbms;       // interface name, "ODBC"
    bool autocommit = false;
    std::string dbparm;     // "ConnectString='DSN=...;UID=...;PWD=...'"

    // A CONNECT on a connected transaction keeps the connection and reports 0;
    // one whose connection the server has dropped connects afresh.
    int connect();
    int disconnect();
    int commit();
    int rollback();
    // True once a statement other than a SELECT has run since the last commit
    // or rollback.
    bool hasPendingWrites() const { return pendingWrites_; }
    // Ends a transaction that has only read (a COMMIT with nothing to commit),
    // so a later write does not start from a stale SQLite snapshot and a
    // PostgreSQL session does not stay idle in a transaction. Leaves pending
    // writes alone. Returns 0, or -1 with the driver's text.
    int endReadOnly();
    void notePendingWrite() { pendingWrites_ = true; }
    bool connected() const { return dbc_ != SQL_NULL_HDBC; }

    // Status of the last operation: 0 ok, 100 not found, -1 error.
    long sqlcode = 0;
    long sqldbcode = 0;
    std::string sqlstate;
    std::string sqlerrtext;  // the driver's message

    std::unique_ptr<Statement> prepare(const std::string& sql);
    // Prepares (once per SQL text on this connection) and executes.
    int execute(const std::string& sql, const std::vector<ColumnType>& types = {},
                const std::vector<Value>& params = {});
    // Runs a query (prepared once, like execute) and tells whether it gives a
    // row: 1 it does, 0 it does not, -1 on error (the driver's text is set).
    int anyRow(const std::string& sql, const std::vector<ColumnType>& types, const std::vector<Value>& params);

    // "SQLite" or "PostgreSQL": the product behind the data source.
    const std::string& dbmsName() const { return dbmsName_; }
    bool isPostgres() const { return dbmsName_.find("PostgreSQL") != std::string::npos; }

    SQLHDBC handle() const { return dbc_; }

    // Records the outcome of an ODBC call on a handle; returns the status code.
    int record(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);
    void clearStatus();

    // Sets a UTF-8 LC_CTYPE when the process has none, so the driver manager
    // converts Chinese text correctly (C.UTF-8 when the environment's is not UTF-8).
    static void ensureUtf8Locale();

private:
    std::string connectString() const;
    Statement* cached(const std::string& sql);  // null when it does not prepare
    bool connectionDead() const;
    void forgetStatements();

    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    std::string dbmsName_;
    bool pendingWrites_ = false;
    std::vector<std::pair<std::string, std::unique_ptr<Statement>>> cache_;
};

// The program's one default transaction.
Transaction& sqlca();

}  // namespace vandra
