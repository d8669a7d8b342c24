/*
 * Turns every ODBC return code into a DbStatus, with diagnostic text collected from the handle.
 */
#include "runtime/db/odbc_call.h"

namespace vandra {

std::string DbError::firstLine() const {
    // "disk full \r\nmore" gives "disk full".
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

namespace odbc {

DbStatus check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (succeeded(rc)) return DbStatus::done();
    if (rc == SQL_NO_DATA) return DbStatus::notFound();
    DbError e;
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[2048];
    SQLSMALLINT length = 0;
    if (handle != SQL_NULL_HANDLE) {
        // Reads records from 1 until the driver has none left; the first supplies the SQLSTATE and
        // native code, and later messages are joined by line breaks.
        for (SQLSMALLINT i = 1;
             succeeded(SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length));
             ++i) {
            if (i == 1) {
                e.sqlstate = reinterpret_cast<char*>(state);
                e.native = native;
            } else {
                e.text += "\n";
            }
            e.text += reinterpret_cast<char*>(message);
        }
    }
    // With no handle or no records, a generic SQLSTATE and the numeric return code still describe
    // the failure.
    if (e.sqlstate.empty()) e.sqlstate = "HY000";
    if (e.text.empty()) e.text = "ODBC 错误 " + std::to_string(rc);
    return DbStatus::failed(std::move(e));
}

}  // namespace odbc
}  // namespace vandra
