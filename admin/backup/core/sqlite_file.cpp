/*
 * Small helpers over the driver's Transaction used by backup and restore: connecting with a given
 * connect string, reading one number, finding the main file and its size, counting each table's
 * rows, calling the copy extension and running integrity_check. Each prepares one statement,
 * executes and fetches it, and closes the cursor; a failure comes back as false or nothing, with
 * the driver's words left in tx.sqlerrtext() (connectTo copies them into `error`).
 */
#include "admin/backup/core/sqlite_file.h"

namespace vandra::backup {

bool connectTo(Transaction& tx, const std::string& connectString, std::string& error) {
    tx.autocommit = false;
    // The whole connect string is passed to the driver as a single quoted ConnectString setting.
    tx.dbparm = "ConnectString='" + connectString + "'";
    if (tx.connect() == 0) return true;
    error = tx.sqlerrtext();
    return false;
}

std::optional<long long> oneNumber(Transaction& tx, const std::string& sql, const std::vector<ColumnType>& types,
                                   const std::vector<Value>& params) {
    auto st = tx.prepare(sql);
    // Column 1 is the first column; no row at all gives nothing.
    if (st->execute(types, params) != 0 || !st->fetch()) return std::nullopt;
    const auto text = st->text(1);
    st->closeCursor();
    // A NULL result gives nothing.
    if (!text) return std::nullopt;
    return std::stoll(*text);
}

bool databaseFile(Transaction& tx, std::string& path, unsigned long long& bytes) {
    // The main database's file name; a database with no file gives an empty path, and so false.
    auto st = tx.prepare("SELECT file FROM pragma_database_list WHERE name = 'main'");
    if (st->execute() != 0 || !st->fetch()) return false;
    path = st->text(1).value_or("");
    st->closeCursor();
    // The size is pages times page size: 2500 pages of 4096 bytes give 10,240,000.
    const auto pages = oneNumber(tx, "SELECT page_count * page_size FROM pragma_page_count, pragma_page_size");
    bytes = pages ? (unsigned long long)*pages : 0;
    return !path.empty() && pages;
}

bool countRows(Transaction& tx, std::vector<TableCount>& counts) {
    counts.clear();
    auto st = tx.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    if (st->execute() != 0) return false;
    while (st->fetch()) counts.push_back({st->text(1).value_or(""), 0});
    // Every name is fetched and the cursor closed before counting, so only one statement is open
    // at a time.
    st->closeCursor();
    for (TableCount& count : counts) {
        std::string quoted = "\"";
        // Double quotes inside the name are doubled: a"b becomes "a""b".
        for (char c : count.table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        const auto rows = oneNumber(tx, "SELECT COUNT(*) FROM " + quoted + "\"");
        if (!rows) return false;
        count.rows = *rows;
    }
    return true;
}

bool copyInto(Transaction& tx, const std::string& target) {
    auto st = tx.prepare("SELECT vandra_copy_to(?)");
    // Success is only the extension's answer "1"; an error, no row or any other answer is failure.
    const bool copied = st->execute({ColumnType::Text}, {Value(target)}) == 0 && st->fetch() &&
                        st->text(1).value_or("") == "1";
    st->closeCursor();
    return copied;
}

bool soundDatabase(Transaction& tx, std::string& problem) {
    auto st = tx.prepare("PRAGMA integrity_check");
    if (st->execute() != 0) {
        problem = tx.sqlerrtext();
        return false;
    }
    problem.clear();
    while (st->fetch()) {
        const std::string line = st->text(1).value_or("");
        // A sound database gives the single line "ok"; any other lines are collected, one per
        // line.
        if (line != "ok") problem += (problem.empty() ? "" : "\n") + line;
    }
    st->closeCursor();
    // No problem lines but a negative sqlcode means fetching stopped on an error.
    if (problem.empty() && tx.sqlcode() < 0) problem = tx.sqlerrtext();
    return problem.empty();
}

}  // namespace vandra::backup
