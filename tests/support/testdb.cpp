#include "tests/support/testdb.h"

#include <unistd.h>
#ifndef _WIN32
#include <odbcinst.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "model/definitions.h"
#include "model/schema.h"

namespace fs = std::filesystem;

namespace vandra::test {
namespace {

std::string env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// VANDRA_TEST_PG_DATABASE names it instead where the data source is defined
// outside the process (see writeIni).
std::string pgDatabase() {
    if (const char* given = std::getenv("VANDRA_TEST_PG_DATABASE"); given && *given) return given;
    return "vt_" + std::to_string(getpid());
}

std::string pgServerPart() {
    return "Servername=" + env("VANDRA_PG_HOST", "/tmp") + ";Port=" + env("VANDRA_PG_PORT", "5432");
}

// On Windows data sources are defined outside the process (the registry, or
// under Wine the host's ODBCINI that windows_check.sh writes before the start),
// so there the file is not written.
void writeIni(const std::string& body, const char* file = "odbc.ini") {
#ifdef _WIN32
    (void)body;
    (void)file;
#else
    const std::string path = workDir() + "/" + file;
    std::ofstream(path) << body;
    setenv("ODBCINI", path.c_str(), 1);
#endif
}

void sqliteIni() {
    writeIni("[ormul]\nDriver=SQLite3\nDatabase=" + workDir() + "/vandra.db\n"
             "Timeout=2000\nJournalMode=WAL\nSyncPragma=" + env("VANDRA_SQLITE_SYNC", "NORMAL") + "\n");
}

// The driver settings every PostgreSQL data source of ours carries, as the
// README and the launcher write them: statements go to the server with their
// parameters in them (one round trip each, where a server-side prepare costs a
// parse, an execute and a deallocation). VANDRA_PG_DRIVER_SETTINGS replaces
// them, to run the tests against a data source written before them.
const char* const kPostgresDriverSettings = "UseServerSidePrepare=0\n";

void postgresIni(const std::string& host = env("VANDRA_PG_HOST", "/tmp"), const char* file = "odbc.ini") {
    writeIni("[ormul]\nDriver=PostgreSQL Unicode\nServername=" + host + "\nPort=" + env("VANDRA_PG_PORT", "5432") +
                 "\nDatabase=" + pgDatabase() + "\n" + env("VANDRA_PG_DRIVER_SETTINGS", kPostgresDriverSettings),
             file);
}

// Runs one statement on the maintenance database of the cluster.
void pgAdmin(const std::string& sql, bool mayFail) {
    Transaction admin;
    admin.autocommit = true;
    admin.dbparm = "ConnectString='Driver={PostgreSQL Unicode};" + pgServerPart() +
                   ";Database=postgres;UID=dba;PWD=73461'";
    if (admin.connect() != 0) throw std::runtime_error("PostgreSQL not reachable: " + admin.sqlerrtext());
    if (admin.prepare(sql)->execute() < 0 && !mayFail)
        throw std::runtime_error(sql + ": " + admin.sqlerrtext());
}

bool& iniWritten() {
    static bool written = false;
    return written;
}

}  // namespace

Driver driver() { return env("VANDRA_TEST_DRIVER", "sqlite") == "postgres" ? Driver::PostgreSQL : Driver::SQLite; }
const char* driverName() { return driver() == Driver::PostgreSQL ? "postgres" : "sqlite"; }

std::string connectParams() { return "ConnectString='DSN=ormul;UID=dba;PWD=73461'"; }

// VANDRA_TEST_WORKDIR names the folder instead where the data source the
// process cannot define itself points (see writeIni).
std::string workDir() {
    static const std::string dir = [] {
        if (const char* given = std::getenv("VANDRA_TEST_WORKDIR"); given && *given) return std::string(given);
        const fs::path p = fs::temp_directory_path() / ("vandra-test-" + std::to_string(getpid()));
        fs::create_directories(p);
        // The folder goes with the process, so test runs leave no files behind.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("vandra-test-" + std::to_string(getpid())), ignored);
        });
        return p.string();
    }();
    return dir;
}

void freshDatabase() {
    model::registerDefinitions();
    sqlca().disconnect();
    if (driver() == Driver::SQLite) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(workDir() + "/vandra.db" + suffix);
        sqliteIni();
    } else {
        pgAdmin("DROP DATABASE IF EXISTS " + pgDatabase() + " WITH (FORCE)", true);
        pgAdmin("CREATE DATABASE " + pgDatabase() + " ENCODING 'UTF8' TEMPLATE template0", false);
        postgresIni();
    }
    iniWritten() = true;
}

void connectFresh() {
    model::registerDefinitions();
    freshDatabase();
    Transaction& tx = sqlca();
    tx.autocommit = false;
    tx.dbparm = connectParams();
    if (tx.connect() != 0) throw std::runtime_error("connect failed: " + tx.sqlerrtext());
    if (model::createMissingTables(tx) != 0) throw std::runtime_error("schema failed: " + tx.sqlerrtext());
}

const Dialect& dialect() {
    if (sqlca().connected()) return sqlca().dialect();
    static const Dialect* const found = [] {
        if (!iniWritten()) freshDatabase();
        Transaction probe;
        probe.autocommit = true;
        probe.dbparm = connectParams();
        if (probe.connect() != 0) throw std::runtime_error("connect failed: " + probe.sqlerrtext());
        return &probe.dialect();  // the dialects outlive every connection
    }();
    return *found;
}

std::vector<std::string> queryPlan(Transaction& tx, const std::string& query, const std::vector<ColumnType>& types,
                                   const std::vector<Value>& params) {
    const std::vector<std::string> statements = tx.dialect().planStatements(query);
    for (size_t i = 0; i + 1 < statements.size(); ++i)
        if (tx.execute(statements[i]) != 0) throw std::runtime_error(statements[i] + ": " + tx.sqlerrtext());
    auto st = tx.prepare(statements.back());
    if (st->execute(types, params) != 0) throw std::runtime_error(statements.back() + ": " + tx.sqlerrtext());
    std::vector<std::string> steps;
    while (st->fetch()) steps.push_back(st->text(st->columnCount()).value_or(""));
    st->closeCursor();
    return steps;
}

bool readsWhole(const Transaction& tx, const std::vector<std::string>& plan, const std::string& table) {
    for (const std::string& step : plan)
        if (tx.dialect().stepReadsWhole(step, table)) return true;
    return false;
}

void connectOther(Transaction& tx) {
    tx.autocommit = false;
    tx.dbparm = connectParams();
    if (tx.connect() != 0) throw std::runtime_error("second connect failed: " + tx.sqlerrtext());
}

ColumnType typeOf(const Value& v) {
    if (std::holds_alternative<Decimal>(v)) return ColumnType::Decimal;
    if (std::holds_alternative<DateTime>(v)) return ColumnType::DateTime;
    return ColumnType::Text;
}

bool insertRow(Transaction& tx, const std::string& table, const Cells& cells, std::string* error) {
    std::string names, marks;
    std::vector<ColumnType> types;
    std::vector<Value> values;
    for (const auto& [column, value] : cells) {
        names += (names.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
        types.push_back(typeOf(value));
        values.push_back(value);
    }
    if (tx.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", types, values) == 0) return true;
    if (error) *error = tx.sqlerrtext();
    return false;
}

void pointOrmulNowhere() {
    sqlca().disconnect();
    // A file of its own: the driver manager caches what it read from the other one.
    writeIni("[other]\nDriver=SQLite3\nDatabase=" + workDir() + "/other.db\n", "odbc-without-ormul.ini");
}

void routeOrmulThrough(const std::string& hostDir) {
    sqlca().disconnect();
    postgresIni(hostDir, "odbc-routed.ini");
#ifndef _WIN32
    // The driver manager keeps what it read of the data sources; a write
    // through its own call (of the same value) makes it read them again.
    SQLWritePrivateProfileString("ormul", "Servername", hostDir.c_str(), "odbc.ini");
#endif
}

namespace {

// pg_ctl of the newest installed server, run as the cluster's owner when root.
bool pgCtl(const std::string& action) {
#ifdef _WIN32
    (void)action;
    return false;
#else
    const std::string data = env("VANDRA_PG_HOST", "/tmp") + "/data";
    const std::string asOwner = geteuid() == 0 ? "runuser -u postgres -- " : "";
    const std::string command = asOwner + "$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)/pg_ctl -D '" + data +
                                "' -w -l '" + env("VANDRA_PG_HOST", "/tmp") + "/server.log' " + action +
                                " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
#endif
}

}  // namespace

bool stopServer() { return pgCtl("-m fast stop"); }

bool startServer() {
    const std::string options = "-o \"-k " + env("VANDRA_PG_HOST", "/tmp") + " -p " + env("VANDRA_PG_PORT", "5432") +
                                " -c listen_addresses='' -c fsync=off -c max_connections=50\" start";
    return pgCtl(options);
}

}  // namespace vandra::test
