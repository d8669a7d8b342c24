#pragma once
// A database transaction over the ODBC C API: one connection, auto-commit off
// by default, prepared statements with bound parameters, the status of the
// last call and the driver's error text. UTF-8 goes through the narrow (char)
// API. Every ODBC return code passes through odbc::check (odbc_call.h); the
// public status fields are what the windows' scripts test, derived from the
// one DbStatus of the last call.
//
// The program shares one transaction (`sqlca`) between its windows. Work on
// it runs inside a UnitOfWork (unit_of_work.h), which marks the connection
// claimed while it lives, so one window's COMMIT or ROLLBACK never lands in
// the middle of another window's work.
#include "runtime/db/odbc_api.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/db/db_error.h"
#include "runtime/db/dialect.h"
#include "runtime/values/value.h"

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
    // transaction's status is set either way.
    int execute(const std::vector<ColumnType>& types, const std::vector<Value>& params);
    int execute() { return execute({}, {}); }
    long long rowCount() const { return rowCount_; }

    // Result rows after execute(): fetch() moves to the next row; text() reads
    // a column (1-based) as UTF-8, null as nullopt.
    bool fetch();
    // Moves to the next result of a text of several statements: false when
    // there is none (or on an error, then recorded).
    bool nextResult();
    std::optional<std::string> text(int column);
    int columnCount();  // of the result, 0 when there is none or on error
    void closeCursor();

    SQLHSTMT handle() const { return stmt_; }

private:
    bool bind(int index, ColumnType type, const Value& value);

    Transaction& tx_;
    std::string sql_;
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    bool prepared_ = false;
    long long rowCount_ = 0;
    // Buffers of bound parameters; stable until the next execute.
    std::vector<std::string> buffers_;
    std::vector<SQLLEN> lengths_;
};

class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Settings, as the program gives them before CONNECT.
    bool autocommit = false;
    std::string dbparm;  // "ConnectString='DSN=...;UID=...;PWD=...'"

    // A CONNECT on a connected transaction keeps the connection and reports 0;
    // one whose connection the server has dropped connects afresh. A database
    // without a dialect is refused (see refusedDbms()).
    int connect();
    // The DBMS name of a database the last connect refused for want of a
    // dialect; empty otherwise.
    const std::string& refusedDbms() const { return refusedDbms_; }
    int disconnect();
    // Switches the commit mode of the open connection (and of later ones).
    // Switching it on commits what is open: end the work first.
    int setAutocommit(bool on);
    int commit();
    int rollback();
    bool connected() const { return dbc_ != SQL_NULL_HDBC; }
    // The driver says the server has gone (a driver that cannot tell: alive).
    bool connectionDead() const;

    // Status of the last call: the one DbStatus, and what the windows'
    // scripts test read from it: 0 ok, 100 not found, -1 error, with the
    // driver's SQLSTATE, native code and text.
    const DbStatus& status() const { return status_; }
    long sqlcode() const { return status_.code(); }
    long sqldbcode() const { return status_.error().native; }
    const std::string& sqlstate() const { return status_.error().sqlstate; }
    const std::string& sqlerrtext() const { return status_.error().text; }
    const DbError& lastError() const { return status_.error(); }

    std::unique_ptr<Statement> prepare(const std::string& sql);
    // The statement of that SQL text, prepared once on this connection; null
    // when it does not prepare.
    Statement* cached(const std::string& sql);
    // Prepares (once per SQL text on this connection) and executes.
    int execute(const std::string& sql, const std::vector<ColumnType>& types = {},
                const std::vector<Value>& params = {});

    // The SQL of the database behind the data source (valid while connected).
    const Dialect& dialect() const;

    SQLHDBC handle() const { return dbc_; }

    // Records the outcome of an ODBC call as the status; returns its code.
    int record(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);
    int record(const DbStatus& status);
    void clearStatus() { record(DbStatus::done()); }

    // --- units of work (see unit_of_work.h) ---
    // What the work holding the connection is doing ("存盘"), or empty.
    const std::string& claimedFor() const { return claim_; }
    bool inUnit() const { return openUnits_ > 0; }
    // True once a statement other than a SELECT has run since the last end.
    bool hasPendingWrites() const { return pendingWrites_; }
    // Ends the database transaction (commit or rollback). The status fields
    // change only when the end fails, so the error that led to a rollback
    // stays readable.
    DbStatus end(bool commitWork);

    // Sets a UTF-8 LC_CTYPE when the process has none, so the driver manager
    // converts Chinese text correctly (C.UTF-8 when the environment's is not UTF-8).
    static void ensureUtf8Locale();

    // The connect string inside the connect parameters (empty before they are set).
    std::string connectString() const;

private:
    void applySessionSettings();
    friend class ConnectionClaim;
    friend class UnitOfWork;
    friend class Statement;

    int refuse(const std::string& text);
    int open();

    DbStatus status_;
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    const Dialect* dialect_ = nullptr;
    std::string refusedDbms_;
    bool pendingWrites_ = false;
    std::string claim_;
    int openUnits_ = 0;
    std::vector<std::pair<std::string, std::unique_ptr<Statement>>> cache_;
};

// The program's one default transaction.
Transaction& sqlca();

}  // namespace vandra
