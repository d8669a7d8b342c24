// A SQL function the SQLite ODBC driver loads into the backup's own
// connection (its LoadExt option): `vandra_copy_to(path)` copies the
// connection's main database, page by page with SQLite's backup API, into a
// new file at `path`. The ODBC interface offers no way to the backup API;
// loaded this way it runs inside the driver's SQLite, on the driver's own
// connection, so nothing but SQLite opens the database file. Called inside a
// read transaction, the copy is taken from that transaction's snapshot, so
// what the same transaction counted is what the copy holds. The copy's
// connection syncs in full: once the function returns, the copy is on disk.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

namespace {

int copyDatabase(sqlite3* source, sqlite3* copy) {
    int rc = sqlite3_exec(copy, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup) return sqlite3_errcode(copy);
    // All pages in one step: the source's read lock is held throughout, so
    // a writer elsewhere never makes the copy start over.
    rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

void copyTo(sqlite3_context* context, int, sqlite3_value** argv) {
    const char* path = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!path || !*path) return sqlite3_result_error(context, "vandra_copy_to: no file named", -1);
    sqlite3* copy = nullptr;
    // The caller names a file that does not exist yet (a fresh temporary name).
    int rc = sqlite3_open_v2(path, &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = copyDatabase(sqlite3_context_db_handle(context), copy);
    if (rc == SQLITE_OK) {
        sqlite3_result_int(context, 1);
    } else {
        sqlite3_result_error(context, copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc), -1);
        sqlite3_result_error_code(context, rc);
    }
    sqlite3_close(copy);
}

}  // namespace

extern "C" int sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_function(db, "vandra_copy_to", 1, SQLITE_UTF8, nullptr, copyTo, nullptr, nullptr);
}
