#include "runtime/db/transaction.h"

#include "runtime/db/data_source.h"
#include "runtime/db/file_guard.h"

#include <clocale>
#include <cctype>
#include <cstring>
#ifndef _WIN32
#include <langinfo.h>
#endif

#include "runtime/db/odbc_call.h"

namespace vandra {
namespace {

const char* const kNotConnected = "没有连接数据库";

// A SELECT reads only; anything else may leave changes to commit.
// A single SELECT (a text of several statements may write).
bool isQuery(const std::string& sql) {
    if (sql.find(';') != std::string::npos) return false;
    size_t i = sql.find_first_not_of(" \t\r\n(");
    if (i == std::string::npos) return false;
    std::string word = sql.substr(i, 6);
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    return word == "SELECT";
}

SQLCHAR* uc(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }

// The connect string inside the connect parameters: ConnectString='...'.
std::string connectStringOf(const std::string& dbparm) {
    const std::string key = "ConnectString='";
    const auto at = dbparm.find(key);
    if (at == std::string::npos) return dbparm;
    const auto begin = at + key.size();
    const auto end = dbparm.find('\'', begin);
    return dbparm.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

// On Windows the driver manager reads narrow text in the process code page,
// which only the application manifest can make UTF-8 (see the README); the C
// library's locale plays no part there.
void Transaction::ensureUtf8Locale() {
#ifndef _WIN32
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    auto isUtf8 = [] {
        const char* cs = nl_langinfo(CODESET);
        return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
    };
    if (current && isUtf8()) return;
    if (std::setlocale(LC_CTYPE, "") && isUtf8()) return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
#endif
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Transaction& tx, std::string sql) : tx_(tx), sql_(std::move(sql)) {
    if (!tx_.connected()) {
        tx_.refuse(kNotConnected);
        return;
    }
    if (tx_.record(SQLAllocHandle(SQL_HANDLE_STMT, tx_.handle(), &stmt_), SQL_HANDLE_DBC, tx_.handle()) != 0) {
        stmt_ = SQL_NULL_HSTMT;
        return;
    }
    prepared_ = tx_.record(SQLPrepare(stmt_, uc(sql_), SQL_NTS), SQL_HANDLE_STMT, stmt_) == 0;
}

Statement::~Statement() {
    if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

bool Statement::bind(int index, ColumnType type, const Value& value) {
    SQLLEN& len = lengths_[index];
    const SQLUSMALLINT n = static_cast<SQLUSMALLINT>(index + 1);
    std::string& buf = buffers_[index];
    if (type == ColumnType::DateTime) {
        // Bound as the text "yyyy-mm-dd hh:mm:ss": the SQLite driver writes a
        // bound timestamp structure as "yyyy-mm-dd hh:mm:ss.000" whatever the
        // fraction digits, while text it stores as given, which is SQLite's
        // own form (the one datetime() gives). PostgreSQL reads the ISO text
        // as the timestamp.
        const auto dt = asDateTime(value);
        buf = dt ? dt->toString() : std::string();
        len = dt ? SQLLEN(buf.size()) : SQL_NULL_DATA;
        const SQLRETURN rc = SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_TYPE_TIMESTAMP, 19, 0,
                                              buf.data(), SQLLEN(buf.size() + 1), &len);
        return tx_.record(rc, SQL_HANDLE_STMT, stmt_) == 0;
    }
    std::optional<std::string> text;
    if (type == ColumnType::Decimal) {
        if (auto d = asDecimal(value)) text = d->toString();
    } else {
        text = asText(value);
    }
    buf = text.value_or(std::string());
    len = text ? SQLLEN(buf.size()) : SQL_NULL_DATA;
    const SQLSMALLINT sqlType = type == ColumnType::Decimal ? SQL_DECIMAL : SQL_VARCHAR;
    const SQLULEN size = type == ColumnType::Decimal ? 38 : std::max<SQLULEN>(buf.size(), 1);
    const SQLSMALLINT digits = type == ColumnType::Decimal && text ? SQLSMALLINT(asDecimal(value)->scale()) : 0;
    const SQLRETURN rc = SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_CHAR, sqlType, size, digits, buf.data(),
                                          SQLLEN(buf.size() + 1), &len);
    return tx_.record(rc, SQL_HANDLE_STMT, stmt_) == 0;
}

int Statement::execute(const std::vector<ColumnType>& types, const std::vector<Value>& params) {
    rowCount_ = 0;
    if (!prepared_) return tx_.refuse("语句未能准备：" + sql_);
    SQLFreeStmt(stmt_, SQL_CLOSE);  // no cursor open is not an error
    buffers_.assign(params.size(), std::string());
    lengths_.assign(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i)
        if (!bind(int(i), types[i], params[i])) return -1;
    const int code = tx_.record(SQLExecute(stmt_), SQL_HANDLE_STMT, stmt_);
    if (code >= 0 && !isQuery(sql_)) tx_.pendingWrites_ = true;
    if (code == 0) {
        SQLLEN rows = 0;
        if (odbc::succeeded(SQLRowCount(stmt_, &rows))) rowCount_ = rows;
    }
    return code;
}

bool Statement::fetch() {
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return false;
    return tx_.record(rc, SQL_HANDLE_STMT, stmt_) == 0;
}

bool Statement::nextResult() {
    const SQLRETURN rc = SQLMoreResults(stmt_);
    if (rc == SQL_NO_DATA) return false;
    return tx_.record(rc, SQL_HANDLE_STMT, stmt_) == 0;
}

std::optional<std::string> Statement::text(int column) {
    std::string out;
    char chunk[512];
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(stmt_, SQLUSMALLINT(column), SQL_C_CHAR, chunk, sizeof chunk, &ind);
        if (rc == SQL_NO_DATA) break;
        if (!odbc::succeeded(rc)) {
            tx_.record(rc, SQL_HANDLE_STMT, stmt_);
            return std::nullopt;
        }
        if (ind == SQL_NULL_DATA) return std::nullopt;
        if (rc == SQL_SUCCESS) {
            out.append(chunk, ind == SQL_NO_TOTAL ? std::strlen(chunk) : size_t(ind));
            break;
        }
        out.append(chunk, std::strlen(chunk));  // truncated piece: more follows
    }
    return out;
}

int Statement::columnCount() {
    SQLSMALLINT n = 0;
    return tx_.record(SQLNumResultCols(stmt_, &n), SQL_HANDLE_STMT, stmt_) == 0 ? n : 0;
}

void Statement::closeCursor() { SQLFreeStmt(stmt_, SQL_CLOSE); }

// -------------------------------------------------------------- Transaction

Transaction::Transaction() = default;

Transaction::~Transaction() { disconnect(); }

int Transaction::record(const DbStatus& status) {
    status_ = status;
    return status_.code();
}

int Transaction::record(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    return record(odbc::check(rc, handleType, handle));
}

int Transaction::refuse(const std::string& text) { return record(DbStatus::failed(text)); }

// The data source's own account, where it names one, in place of the fixed one.
std::string Transaction::connectString() const { return withDataSourceLogin(connectStringOf(dbparm)); }

bool Transaction::connectionDead() const {
    if (!connected()) return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return odbc::succeeded(rc) && dead == SQL_CD_TRUE;
}

int Transaction::connect() {
    if (connected() && !connectionDead()) {  // a repeated CONNECT keeps the open connection
        clearStatus();
        return 0;
    }
    if (connected()) disconnect();  // the server has gone: connect afresh
    ensureUtf8Locale();
    if (env_ == SQL_NULL_HENV) {
        if (record(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, SQL_NULL_HANDLE) != 0)
            return -1;
        if (record(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                   SQL_HANDLE_ENV, env_) != 0)
            return -1;
    }
    return open();
}

// Connects, picks the dialect of the database, sets the session up and then
// the commit mode (so the session's settings need no transaction).
int Transaction::open() {
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (record(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc), SQL_HANDLE_ENV, env_) != 0) return -1;
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    bool optionsAtStart = false;
    const std::string cs = withStartupOptions(connectString(), Dialect::postgresStartupOptions(), optionsAtStart);
    if (record(SQLDriverConnect(dbc, nullptr, uc(cs), SQL_NTS, out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT),
               SQL_HANDLE_DBC, dbc) != 0) {
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return -1;
    }
    dbc_ = dbc;
    char name[128] = {0};
    SQLSMALLINT nameLength = 0;
    if (record(SQLGetInfo(dbc_, SQL_DBMS_NAME, name, sizeof name, &nameLength), SQL_HANDLE_DBC, dbc_) != 0) {
        const DbError why = lastError();
        disconnect();
        return record(DbStatus::failed(why));
    }
    dialect_ = dialectFor(name);
    refusedDbms_.clear();
    if (!dialect_) {
        disconnect();
        refusedDbms_ = *name ? name : "?";
        return refuse("no SQL dialect for the DBMS " + refusedDbms_);
    }
    if (!optionsAtStart) applySessionSettings();
    const auto mode = reinterpret_cast<SQLPOINTER>(autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
    if (record(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, mode, 0), SQL_HANDLE_DBC, dbc_) != 0) {
        const DbError why = lastError();
        disconnect();
        return record(DbStatus::failed(why));
    }
    rememberDatabaseFiles(*this);  // so that a save can tell when they are replaced under it
    clearStatus();
    return 0;
}

// Run as the driver connects: each setting a statement of its own, committed
// with it. One the server refuses is skipped.
void Transaction::applySessionSettings() {
    for (const Dialect::SessionSetting& setting : dialect_->sessionSettings()) prepare(setting.statement)->execute();
}

int Transaction::setAutocommit(bool on) {
    if (connected()) {
        const auto mode = reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
        if (record(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, mode, 0), SQL_HANDLE_DBC, dbc_) != 0) return -1;
    }
    autocommit = on;
    clearStatus();
    return 0;
}

int Transaction::disconnect() {
    cache_.clear();
    if (dbc_ != SQL_NULL_HDBC) {
        // Closing gives up what was not committed; the results matter no more.
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
        pendingWrites_ = false;
        dialect_ = nullptr;
    }
    if (env_ != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        env_ = SQL_NULL_HENV;
    }
    clearStatus();
    return 0;
}

DbStatus Transaction::end(bool commitWork) {
    if (!connected()) return DbStatus::failed(kNotConnected);
    const DbStatus status =
        odbc::check(SQLEndTran(SQL_HANDLE_DBC, dbc_, commitWork ? SQL_COMMIT : SQL_ROLLBACK), SQL_HANDLE_DBC, dbc_);
    if (status.ok() || !commitWork) pendingWrites_ = false;
    if (!status.ok()) record(status);
    return status;
}

int Transaction::commit() {
    if (!connected()) return refuse(kNotConnected);
    return record(end(true));
}

int Transaction::rollback() {
    if (!connected()) return refuse(kNotConnected);
    return record(end(false));
}

const Dialect& Transaction::dialect() const {
    static const Dialect& fallback = *dialectFor("SQLite");
    return dialect_ ? *dialect_ : fallback;  // unconnected: no statement will run anyway
}

std::unique_ptr<Statement> Transaction::prepare(const std::string& sql) {
    return std::make_unique<Statement>(*this, sql);
}

Statement* Transaction::cached(const std::string& sql) {
    for (auto& [text, statement] : cache_)
        if (text == sql) return statement.get();
    auto fresh = prepare(sql);
    if (!fresh->prepared()) return nullptr;
    return cache_.emplace_back(sql, std::move(fresh)).second.get();
}

int Transaction::execute(const std::string& sql, const std::vector<ColumnType>& types,
                         const std::vector<Value>& params) {
    Statement* st = cached(sql);
    return st ? st->execute(types, params) : int(sqlcode());
}

Transaction& sqlca() {
    static Transaction instance;
    return instance;
}

}  // namespace vandra
