// Backups of the SQLite database: a copy equals a snapshot of its source
// while another process writes; a backup killed halfway leaves the earlier
// copies and no finished name; the copies kept over a year are exactly the
// promised ones; a full or read-only folder is reported and nothing is lost.
#include <sys/mount.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "admin/backup/core/retention.h"
#include "tests/backup/backup_fixture.h"

using namespace vandra;
using namespace vandra::test;
namespace fs = std::filesystem;

namespace {

backup::BackupRequest requestAt(const std::string& folder, const DateTime& now) { return {kConnect, folder, now, {}}; }

long long writtenBy(Transaction& tx) {
    return backup::oneNumber(tx, "SELECT COUNT(*) FROM xql WHERE zsh LIKE 'W%'").value_or(-1);
}

}  // namespace

TEST(Backup, CopyEqualsASnapshotOfItsSourceWhileAnotherProcessWrites) {
    connectFresh();
    SKIP_UNLESS_LOCAL_FILE();
    addItems(sqlca(), 50000);
    Worker writer({"write"});
    ASSERT_EQ(writer.firstLine(), "writing");
    const long long before = writtenBy(sqlca());
    sqlca().end(false);
    const auto outcome = backup::makeBackup(requestAt(backupsFolder(), DateTime::now()));
    ASSERT_TRUE(outcome.ok()) << outcome.detail;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    writer.kill();

    // The writer numbers its items: the copy holds the first k of them, and
    // the source, cut back to those, must then equal the copy row for row.
    Transaction copy;
    std::string error;
    ASSERT_TRUE(backup::connectTo(copy, backup::connectStringFor(kConnect, outcome.path), error)) << error;
    const long long k = writtenBy(copy);
    copy.disconnect();
    const long long after = writtenBy(sqlca());
    EXPECT_GT(k, before) << "the writer wrote before the copy was taken";
    EXPECT_GT(after, k) << "and went on writing while it was taken";
    char last[32];
    std::snprintf(last, sizeof last, "W%07lld", k);
    ASSERT_EQ(sqlca().execute("DELETE FROM xql WHERE zsh LIKE 'W%' AND zsh > ?", {ColumnType::Text},
                              {Value(std::string(last))}),
              0);
    ASSERT_EQ(sqlca().commit(), 0);
    EXPECT_EQ(checksumOf(outcome.path), checksum(sqlca()));
    for (const auto& t : outcome.counts)
        if (t.table == "xql") EXPECT_EQ(t.rows, 50000 + k);
}

TEST(Backup, KilledBackupLeavesTheEarlierCopiesAndNoFinishedPartialFile) {
    connectFresh();
    SKIP_UNLESS_LOCAL_FILE();
    addItems(sqlca(), 20);
    const std::string folder = backupsFolder("killed");
    const auto earlier = backup::makeBackup(requestAt(folder, at(2024, 1, 1)));
    ASSERT_TRUE(earlier.ok()) << earlier.detail;
    const auto earlierSum = checksumOf(earlier.path);
    addItems(sqlca(), 300000, "BIG");
    sqlca().disconnect();

    Worker backupRun({"backup", folder});
    // Kill it as soon as its temporary copy is being written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool writing = false;
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        for (const auto& name : namesIn(folder)) writing = writing || name.rfind(".vandra-backup-", 0) == 0;
        if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    backupRun.kill();
    ASSERT_TRUE(writing);

    const std::vector<std::string> left = namesIn(folder);
    EXPECT_EQ(backup::listBackups(folder).size(), 1u) << "no finished name but the earlier copy's";
    EXPECT_EQ(checksumOf(earlier.path), earlierSum);
    // The next backup removes what the killed one left and finishes.
    const auto next = backup::makeBackup(requestAt(folder, at(2024, 1, 2)));
    ASSERT_TRUE(next.ok()) << next.detail;
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"vandra-20240101-090000.db", "vandra-20240102-090000.db"}));
}

// Every day of a year at 09:00, on some days a second copy in the afternoon.
TEST(Backup, KeepsTheLast14DailyAndLast12MonthlyCopiesOverAYear) {
    connectFresh();
    SKIP_UNLESS_LOCAL_FILE();
    addItems(sqlca(), 10);
    sqlca().disconnect();
    const std::string folder = backupsFolder("year");
    std::vector<DateTime> taken;
    Date day = *Date::make(2025, 1, 1);
    for (int n = 0; n < 365; ++n) {
        for (int hour : n % 5 == 0 ? std::vector<int>{9, 16} : std::vector<int>{9}) {
            const auto outcome = backup::makeBackup(requestAt(folder, DateTime(day, *Time::make(hour, 0, 0))));
            ASSERT_TRUE(outcome.ok()) << outcome.detail;
            taken.push_back(DateTime(day, *Time::make(hour, 0, 0)));
        }
        // What must be there: the newest copy of each of the last 14 days,
        // the first copy of each of the last 12 months.
        std::set<std::string> expected;
        std::set<int> days, months;
        for (auto t = taken.rbegin(); t != taken.rend(); ++t) {
            const int d = t->date.year * 10000 + t->date.month * 100 + t->date.day;
            if (!days.count(d) && days.size() < 14) days.insert(d), expected.insert(backup::finishedName(*t));
        }
        for (auto t = taken.rbegin(); t != taken.rend() && months.size() <= 12; ++t) months.insert(t->date.year * 100 + t->date.month);
        if (months.size() > 12) months.erase(months.begin());
        std::set<int> firstSeen;
        for (const auto& t : taken) {
            const int m = t.date.year * 100 + t.date.month;
            if (months.count(m) && firstSeen.insert(m).second) expected.insert(backup::finishedName(t));
        }
        const std::vector<std::string> found = namesIn(folder);
        ASSERT_EQ(std::set<std::string>(found.begin(), found.end()), expected) << "after " << day.toString();
        const auto next = Date::make(day.year, day.month, day.day + 1);
        day = next ? *next : (day.month == 12 ? *Date::make(day.year + 1, 1, 1) : *Date::make(day.year, day.month + 1, 1));
    }
    EXPECT_EQ(namesIn(folder).size(), 14u + 12u);  // 31 December: 18 to 31 December, and each month's first day
}

// A small tmpfs (only root may mount one; tests run as root in CI).
struct SmallMount {
    std::string dir;
    bool mounted = false;
    SmallMount(const std::string& name, const char* options) : dir(workDir() + "/" + name) {
        fs::create_directories(dir);
        mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
    }
    bool readOnly() { return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    ~SmallMount() {
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    }
};

TEST(Backup, FullAndReadOnlyFoldersAreReportedAndLoseNothing) {
    connectFresh();
    SKIP_UNLESS_LOCAL_FILE();
    addItems(sqlca(), 20000);
    sqlca().disconnect();
    SmallMount full("full", "size=256k");
    SmallMount readOnly("readonly", "size=8m");
    if (!full.mounted || !readOnly.mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
    // An earlier copy in each folder (a file under a finished name).
    for (const auto& dir : {full.dir, readOnly.dir}) std::ofstream(dir + "/vandra-20240101-090000.db") << "earlier";
    ASSERT_TRUE(readOnly.readOnly());

    struct Case {
        std::string folder;
        backup::BackupFault fault;
    };
    for (const Case& c : {Case{full.dir, backup::BackupFault::FolderFull},
                          Case{readOnly.dir, backup::BackupFault::FolderNotWritable},
                          Case{workDir() + "/no-such-folder", backup::BackupFault::FolderMissing}}) {
        SCOPED_TRACE(c.folder);
        const auto outcome = backup::makeBackup(requestAt(c.folder, at(2024, 2, 1)));
        EXPECT_EQ(outcome.fault, c.fault);
        if (!fs::exists(c.folder)) continue;
        EXPECT_EQ(namesIn(c.folder), std::vector<std::string>{"vandra-20240101-090000.db"});
        std::ifstream earlier(c.folder + "/vandra-20240101-090000.db");
        std::string text;
        earlier >> text;
        EXPECT_EQ(text, "earlier");
    }
    EXPECT_FALSE(fs::exists(workDir() + "/no-such-folder")) << "a missing folder is not made in its place";
}

TEST(Backup, ADatabaseServerIsNotCopied) {
    connectFresh();
    if (dialect().databaseIsLocalFile()) GTEST_SKIP() << "for a database server";
    const auto outcome = backup::makeBackup(requestAt(backupsFolder(), DateTime::now()));
    EXPECT_EQ(outcome.fault, backup::BackupFault::NotALocalFile);
    EXPECT_TRUE(namesIn(backupsFolder()).empty());
}
