#pragma once
// Gives each test a real, empty database behind the data source `ormul`:
// a SQLite file, or a PostgreSQL database of the cluster that test.sh started,
// chosen by VANDRA_TEST_DRIVER (sqlite, the default, or postgres). ODBCINI is
// pointed at a private file once per process.
#include "runtime/db/unit_of_work.h"
#include <string>
#include <utility>
#include <vector>

#include "runtime/db/transaction.h"

namespace vandra::test {

// Which data source the fixture creates; tests ask dialect() what the
// database does instead.
enum class Driver { SQLite, PostgreSQL };
Driver driver();
const char* driverName();

// The dialect of the database behind `ormul`, as the program picks it at
// connect: sqlca's while it is connected, otherwise that of a connection of
// its own, made once per process (when no other connection is open, so that
// it disturbs no SQLite locks).
const Dialect& dialect();

// The steps of the plan by which tx's database would carry out `query`
// (Dialect::planStatements), and whether one of them reads `table` whole.
std::vector<std::string> queryPlan(Transaction& tx, const std::string& query,
                                   const std::vector<ColumnType>& types = {}, const std::vector<Value>& params = {});
bool readsWhole(const Transaction& tx, const std::vector<std::string>& plan, const std::string& table);

// The connect parameters the program uses.
std::string connectParams();

// Disconnects sqlca and empties the database behind `ormul`.
void freshDatabase();

// freshDatabase(), then connects sqlca as the program does and creates the tables.
void connectFresh();

// Connects a further transaction to the same database (as another workstation).
void connectOther(Transaction& tx);

// A row's cells by column name.
using Cells = std::vector<std::pair<std::string, Value>>;

// The column type a value is bound as.
ColumnType typeOf(const Value& v);

// Inserts one row with the given cells (column names written here, values
// bound); false, with the driver's text in `error`, when the insert fails.
bool insertRow(Transaction& tx, const std::string& table, const Cells& cells, std::string* error = nullptr);

// Path of the SQLite file (SQLite only) and the folder of this process's files.
std::string workDir();

// Defines `ormul` as a data source that does not exist (for connect failures).
void pointOrmulNowhere();

// Points `ormul` (PostgreSQL only) at the same database through the server
// socket in `hostDir` (a relay in front of the cluster's own). Disconnects sqlca.
void routeOrmulThrough(const std::string& hostDir);

// Stops or starts the PostgreSQL server the tests use (the cluster test.sh
// started, its data under VANDRA_PG_HOST): an outage as the operator meets
// it. True when pg_ctl did it.
bool stopServer();
bool startServer();

// Runs store code under a claim of the shared connection, as a window's work does.
template <class F>
DbStatus underClaim(F&& work) {
    ConnectionClaim claim(sqlca(), "测试");
    if (!claim.held()) return claim.refusal();
    return work(claim);
}

}  // namespace vandra::test
