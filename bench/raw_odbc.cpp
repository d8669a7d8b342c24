/*
 * Wraps the ODBC C API for the baselines. RawConnection owns an environment and a connection with
 * autocommit off. RawStatement owns one prepared statement and the buffers its parameters are
 * bound to. rawFetch and fetchAll read results as text. Any call passed to check() ends the
 * process with status 2 on failure, so callers never see an error return. Results of the other
 * calls (allocation, attributes, binding, fetching, reading cells) are not examined.
 */
#include "bench/raw_odbc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vandra::bench {

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h, const char* what) {
    // SQL_NO_DATA counts as success, so an UPDATE or exec that matches no rows passes.
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA) return;
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    // Only the first diagnostic record is read. The state is five characters plus its terminator,
    // and a longer message is cut to fit the buffer.
    SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len);
    std::fprintf(stderr, "%s failed: %s %s\n", what, state, msg);
    std::exit(2);
}

RawConnection::RawConnection(const std::string& cs) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    // ODBC requires the version attribute to be set on the environment before a connection handle
    // is allocated from it.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    check(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc_, "connect");
    // With autocommit off, every statement on this connection joins one transaction that lasts
    // until commit(). The destructor rolls back whatever was not committed.
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
}

RawConnection::~RawConnection() {
    // Discards any uncommitted work before disconnecting and freeing the handles in reverse order
    // of allocation.
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void RawConnection::commit() { check(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT), SQL_HANDLE_DBC, dbc_, "commit"); }

void RawConnection::exec(const std::string& sql) {
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st);
    check(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, st, sql.c_str());
    SQLFreeHandle(SQL_HANDLE_STMT, st);
}

RawStatement::RawStatement(RawConnection& c, const std::string& sql) {
    SQLAllocHandle(SQL_HANDLE_STMT, c.dbc(), &stmt_);
    check(SQLPrepare(stmt_, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt_, "prepare");
}

RawStatement::~RawStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

namespace {
// Parses "Y-M-D H:M:S". Fields that sscanf does not match stay 0, so a text holding only a date
// gets 00:00:00. The fraction is always 0.
SQL_TIMESTAMP_STRUCT stampOf(const std::string& s) {
    SQL_TIMESTAMP_STRUCT ts{};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se);
    ts.year = SQLSMALLINT(y);
    ts.month = SQLUSMALLINT(mo);
    ts.day = SQLUSMALLINT(d);
    ts.hour = SQLUSMALLINT(h);
    ts.minute = SQLUSMALLINT(mi);
    ts.second = SQLUSMALLINT(se);
    return ts;
}
}  // namespace

void RawStatement::execute(const std::vector<std::string>& params, const std::vector<bool>& isStamp,
                           const std::vector<bool>& isNull) {
    // The driver keeps the bound pointers until SQLExecute. stamps_ and lengths_ are therefore
    // members, sized before binding so that nothing reallocates between a bind and the execute.
    // Text parameters point straight into `params`. Flag vectors shorter than `params` count as
    // false for the missing entries.
    stamps_.resize(params.size());
    lengths_.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const SQLUSMALLINT n = SQLUSMALLINT(i + 1);
        if (i < isNull.size() && isNull[i]) {
            lengths_[i] = SQL_NULL_DATA;
            SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &lengths_[i]);
        } else if (i < isStamp.size() && isStamp[i]) {
            stamps_[i] = stampOf(params[i]);
            lengths_[i] = sizeof(SQL_TIMESTAMP_STRUCT);
            // 19 is the column size of a timestamp with no fractional seconds.
            SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &stamps_[i],
                             sizeof stamps_[i], &lengths_[i]);
        } else {
            // The length is given in bytes rather than SQL_NTS. The column size is at least 1, so
            // an empty text binds as a zero-length value. The buffer length counts the string's
            // terminator.
            lengths_[i] = SQLLEN(params[i].size());
            SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, std::max<size_t>(params[i].size(), 1),
                             0, (SQLPOINTER)params[i].data(), lengths_[i] + 1, &lengths_[i]);
        }
    }
    check(SQLExecute(stmt_), SQL_HANDLE_STMT, stmt_, "execute");
}

std::vector<std::vector<std::string>> rawFetch(RawConnection& c, const std::string& sql,
                                               const std::vector<std::string>& stampParams) {
    RawStatement st(c, sql);
    // Every parameter is bound as a timestamp.
    st.execute(stampParams, std::vector<bool>(stampParams.size(), true));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(st.handle(), &columns);
    std::vector<std::vector<std::string>> rows;
    char buf[512];
    // The loop stops at the first result other than SQL_SUCCESS, including SQL_SUCCESS_WITH_INFO.
    // Cells longer than 511 bytes are cut short. NULL cells stay empty strings, so they cannot be
    // told apart from empty text.
    while (SQLFetch(st.handle()) == SQL_SUCCESS) {
        std::vector<std::string> row(static_cast<size_t>(columns));
        for (SQLSMALLINT i = 1; i <= columns; ++i) {
            SQLLEN ind = 0;
            SQLGetData(st.handle(), SQLUSMALLINT(i), SQL_C_CHAR, buf, sizeof buf, &ind);
            // strlen is used rather than `ind`, because on truncation `ind` reports the full
            // length, which is longer than the buffer holds.
            if (ind != SQL_NULL_DATA) row[size_t(i - 1)].assign(buf, std::strlen(buf));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

long fetchAll(RawStatement& st) {
    long n = 0;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(st.handle(), &columns);
    char buf[512];
    while (SQLFetch(st.handle()) == SQL_SUCCESS) {
        for (SQLSMALLINT i = 1; i <= columns; ++i) {
            SQLLEN ind = 0;
            // Each cell is converted to text and then discarded, so the driver's conversion cost
            // is still counted in the baseline.
            SQLGetData(st.handle(), SQLUSMALLINT(i), SQL_C_CHAR, buf, sizeof buf, &ind);
        }
        ++n;
    }
    // Closing the cursor lets the same prepared statement be executed again.
    SQLCloseCursor(st.handle());
    return n;
}

}  // namespace vandra::bench
