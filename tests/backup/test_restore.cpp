// Restoring a backup over the live database: the database as it was is
// backed up first, the copy takes its place and the connection works on it
// (the file guard accepts it); while another process has the database open
// the restore is refused and nothing changes.
#include "admin/backup/core/restore.h"
#include "runtime/db/file_guard.h"
#include "tests/backup/backup_fixture.h"

using namespace vandra;
using namespace vandra::test;

namespace {

long long items(Transaction& tx) {
    const long long n = backup::oneNumber(tx, "SELECT COUNT(*) FROM xql").value_or(-1);
    tx.end(false);
    return n;
}

}  // namespace

TEST(Restore, PutsTheBackupInPlaceAfterBackingUpTheDatabaseAsItWas) {
    connectFresh();
    SKIP_UNLESS_LOCAL_FILE();
    addItems(sqlca(), 50);
    const std::string folder = backupsFolder("restore");
    const auto chosen = backup::makeBackup({kConnect, folder, at(2024, 3, 1), {}});
    ASSERT_TRUE(chosen.ok()) << chosen.detail;
    addItems(sqlca(), 70, "LATER");
    const auto later = checksum(sqlca());

    const auto outcome = backup::restoreBackup(sqlca(), chosen.path, {kConnect, folder, at(2024, 3, 2), {}});
    ASSERT_TRUE(outcome.ok()) << outcome.detail;
    EXPECT_EQ(items(sqlca()), 50);
    EXPECT_EQ(checksum(sqlca()), checksumOf(chosen.path));
    EXPECT_EQ(checksumOf(outcome.safety.path), later) << "the database as it was is kept";
    // The connection writes into the new file, and the guard lets it.
    EXPECT_FALSE(databaseFilesReplaced(sqlca()));
    addItems(sqlca(), 1, "AFTER");
    EXPECT_EQ(items(sqlca()), 51);
}

TEST(Restore, IsRefusedWhileAnotherProcessHasTheDatabaseOpen) {
    connectFresh();
    SKIP_UNLESS_LOCAL_FILE();
    addItems(sqlca(), 30);
    const std::string folder = backupsFolder("refused");
    const auto chosen = backup::makeBackup({kConnect, folder, at(2024, 3, 1), {}});
    ASSERT_TRUE(chosen.ok()) << chosen.detail;
    addItems(sqlca(), 5, "LATER");
    const auto before = checksum(sqlca());

    Worker other({"hold"});
    ASSERT_EQ(other.firstLine(), "holding");
    const auto outcome = backup::restoreBackup(sqlca(), chosen.path, {kConnect, folder, at(2024, 3, 2), {}});
    EXPECT_EQ(outcome.fault, backup::RestoreFault::InUse);
    EXPECT_TRUE(sqlca().connected());
    EXPECT_EQ(checksum(sqlca()), before);
    EXPECT_FALSE(databaseFilesReplaced(sqlca()));
    other.kill();
    // With the other program gone the same restore goes through.
    EXPECT_TRUE(backup::restoreBackup(sqlca(), chosen.path, {kConnect, folder, at(2024, 3, 3), {}}).ok());
    EXPECT_EQ(items(sqlca()), 30);
}
