#pragma once
// The baselines: the same statements straight on the ODBC driver, with no
// layer of ours in between.
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace vandra::bench {

class RawConnection {
public:
    explicit RawConnection(const std::string& connectString);
    ~RawConnection();
    SQLHDBC dbc() const { return dbc_; }
    void commit();
    void exec(const std::string& sql);

private:
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
};

// A prepared statement whose parameters are all bound as text (timestamps as
// SQL_C_TYPE_TIMESTAMP where the caller says so).
class RawStatement {
public:
    RawStatement(RawConnection& c, const std::string& sql);
    ~RawStatement();
    // Executes with these parameter texts (one with isNull[i] set binds NULL).
    void execute(const std::vector<std::string>& params, const std::vector<bool>& isStamp = {},
                 const std::vector<bool>& isNull = {});
    SQLHSTMT handle() const { return stmt_; }

private:
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    std::vector<SQL_TIMESTAMP_STRUCT> stamps_;
    std::vector<SQLLEN> lengths_;
};

// Reads every row of an executed statement, each cell as text, and closes
// its cursor: the work a plain SELECT costs the caller. Returns the rows.
long fetchAll(RawStatement& st);

// Fetches every row of a query into plain strings, one per cell.
std::vector<std::vector<std::string>> rawFetch(RawConnection& c, const std::string& sql,
                                               const std::vector<std::string>& stampParams);

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h, const char* what);

}  // namespace vandra::bench
