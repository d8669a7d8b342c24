/*
 * Answers whether a table of an exact name exists by asking the ODBC catalogue through SQLTables,
 * walking its rows and comparing each TABLE_NAME to the name byte for byte. The statement handle
 * is freed on every return path by the scoped holder.
 */
#include "runtime/db/catalog.h"

#include "runtime/db/odbc_call.h"

namespace vandra {
namespace {

// A statement handle freed when it goes out of scope.
struct StatementHandle {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~StatementHandle() {
        if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

}  // namespace

DbStatus tableExists(Transaction& tx, const std::string& name, bool& exists) {
    exists = false;
    if (!tx.connected()) return DbStatus::failed("没有连接数据库");
    StatementHandle st;
    DbStatus s = odbc::check(SQLAllocHandle(SQL_HANDLE_STMT, tx.handle(), &st.h), SQL_HANDLE_DBC, tx.handle());
    if (!s.ok()) return s;
    std::string pattern = name, type = "TABLE";
    s = odbc::check(SQLTables(st.h, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(pattern.data()), SQL_NTS,
                              reinterpret_cast<SQLCHAR*>(type.data()), SQL_NTS),
                    SQL_HANDLE_STMT, st.h);
    if (!s.ok()) return s;
    // The name is a pattern ("_" matches any character): compare each row exactly.
    char found[256];
    SQLLEN length = 0;
    for (;;) {
        s = odbc::check(SQLFetch(st.h), SQL_HANDLE_STMT, st.h);
        // Fetching past the last row means no exact match, so `exists` stays false and the status
        // is still done.
        if (s.isNotFound()) return DbStatus::done();
        if (!s.ok()) return s;
        // Column 3 of the SQLTables result is TABLE_NAME.
        s = odbc::check(SQLGetData(st.h, 3, SQL_C_CHAR, found, sizeof found, &length), SQL_HANDLE_STMT, st.h);
        if (!s.ok()) return s;
        // When the name is null, `found` holds nothing meaningful, so it is not compared.
        if (length != SQL_NULL_DATA && name == found) {
            exists = true;
            return DbStatus::done();
        }
    }
}

}  // namespace vandra
