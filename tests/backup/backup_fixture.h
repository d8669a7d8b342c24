#pragma once
// Shared pieces of the backup tests: a SQLite database behind `ormul` with
// items in it, a backups folder, the other process (backup_worker), and a
// checksum of every row of every table of a database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "admin/backup/core/backup_copy.h"
#include "admin/backup/core/sqlite_file.h"
#include "tests/support/testdb.h"

namespace vandra::test {

inline const std::string kConnect = "DSN=ormul;UID=dba;PWD=73461";

// Fills xql with `n` unsold items in one statement.
inline void addItems(Transaction& tx, long long n, const std::string& prefix = "ZS") {
    ASSERT_EQ(tx.execute("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < CAST(? AS INTEGER)) "
                         "INSERT INTO xql (zsh, mc, bzh1, jj, zl, sc, jyrq) SELECT ? || printf('%09d', i), "
                         "'ring', 'GB/T 16552-2017 certificate text', 123.45, 2.5 + i % 7, ?, "
                         "datetime('2024-01-01', '+' || (i % 1000) || ' minutes') FROM c",
                         {ColumnType::Text, ColumnType::Text, ColumnType::Text},
                         {Value(std::to_string(n)), Value(prefix), Value(std::string("未售出"))}),
              0)
        << tx.sqlerrtext();
    ASSERT_EQ(tx.commit(), 0);
}

// Every row of every table, in table and rowid order, folded into one number.
inline std::pair<long long, size_t> checksum(Transaction& tx) {
    std::vector<backup::TableCount> tables;
    backup::countRows(tx, tables);
    size_t hash = 0;
    long long rows = 0;
    for (const auto& t : tables) {
        auto st = tx.prepare("SELECT * FROM \"" + t.table + "\" ORDER BY rowid");
        st->execute();
        const int columns = st->columnCount();
        while (st->fetch()) {
            std::string row = t.table;
            for (int c = 1; c <= columns; ++c) row += "\x1f" + st->text(c).value_or("\x01");
            hash = hash * 1000003u ^ std::hash<std::string>{}(row);
            ++rows;
        }
    }
    tx.end(false);
    return {rows, hash};
}

inline std::pair<long long, size_t> checksumOf(const std::string& path) {
    Transaction tx;
    std::string error;
    if (!backup::connectTo(tx, backup::connectStringFor(kConnect, path), error)) ADD_FAILURE() << error;
    return checksum(tx);
}

// The other process; its first line of output once it is under way.
struct Worker {
    pid_t pid = -1;
    int out = -1;
    explicit Worker(const std::vector<std::string>& args) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeEnds[1], 1);
            std::vector<char*> argv{const_cast<char*>(VANDRA_BACKUP_WORKER)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        out = pipeEnds[0];
    }
    std::string firstLine() {
        std::string line;
        char c;
        while (::read(out, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Worker() {
        kill();
        if (out >= 0) ::close(out);
    }
};

inline std::string backupsFolder(const std::string& name = "backups") {
    const std::string folder = workDir() + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline DateTime at(int y, int m, int d, int h = 9, int mi = 0, int s = 0) {
    return DateTime(*Date::make(y, m, d), *Time::make(h, mi, s));
}

// SQLite only: a database server is not copied by the program.
#define SKIP_UNLESS_LOCAL_FILE()                                                        \
    if (!::vandra::test::dialect().databaseIsLocalFile()) GTEST_SKIP() << "a database server is backed up on the server"

}  // namespace vandra::test
