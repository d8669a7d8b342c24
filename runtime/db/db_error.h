#pragma once
// The one shape of a database failure: the driver's SQLSTATE, its native
// code and its message. Every ODBC call's outcome becomes a DbStatus through
// one funnel (odbc_call.h); code above the database layer passes DbStatus up
// and only window code words it for the operator.
#include <string>
#include <utility>

namespace vandra {

struct DbError {
    std::string sqlstate;  // "23505", "HY000", "08S01", ...
    long native = 0;       // the driver's own code
    std::string text;      // the driver's message (several records joined by newlines)

    // The message's first line, trimmed: one line of a summary.
    std::string firstLine() const;
    // SQLSTATE class 08: the connection failed or is gone.
    bool connectionClass() const { return sqlstate.rfind("08", 0) == 0; }
};

// The outcome of one database call: done, nothing found (an UPDATE that
// matched no row, a fetch past the end) or failed with the driver's error.
class DbStatus {
public:
    enum class Kind { Done, NotFound, Failed };

    DbStatus() = default;
    static DbStatus done() { return {}; }
    static DbStatus notFound() { return DbStatus(Kind::NotFound, {}); }
    static DbStatus failed(DbError e) { return DbStatus(Kind::Failed, std::move(e)); }
    static DbStatus failed(std::string text) { return failed(DbError{"HY000", 0, std::move(text)}); }

    bool ok() const { return kind_ == Kind::Done; }
    bool isNotFound() const { return kind_ == Kind::NotFound; }
    bool isFailed() const { return kind_ == Kind::Failed; }
    // The status code the program's scripts test: 0 done, 100 not found, -1 failed.
    int code() const { return kind_ == Kind::Done ? 0 : kind_ == Kind::NotFound ? 100 : -1; }
    const DbError& error() const { return error_; }

private:
    DbStatus(Kind k, DbError e) : kind_(k), error_(std::move(e)) {}
    Kind kind_ = Kind::Done;
    DbError error_;
};

}  // namespace vandra
