// A long retrieve or save tells how far it has come, and a save the operator
// stops writes nothing and keeps every change.
#include <gtest/gtest.h>

#include "runtime/engine/dataview.h"
#include "tests/support/problems.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

constexpr long kRows = 1200;  // more than one fetch block and one save batch

// Each test starts from a fresh connection holding kRows unsold xql rows, all dated the same day.
// They are committed so that the second connection in costsStored sees them, and the grid is bound
// to the shared transaction.
struct ProgressTest : ::testing::Test {
    void SetUp() override {
        test::connectFresh();
        for (long i = 0; i < kRows; ++i) {
            char zsh[16];
            std::snprintf(zsh, sizeof zsh, "P%05ld", i);
            ASSERT_EQ(sqlca().execute("INSERT INTO xql (zsh, jyrq, sc) VALUES (?, ?, '未售出')",
                                      {ColumnType::Text, ColumnType::DateTime},
                                      {Value(std::string(zsh)), Value(*DateTime::parse("2024-03-07 10:00:00"))}),
                      0);
        }
        ASSERT_EQ(sqlca().commit(), 0);
        grid.settransobject(sqlca());
    }

    // The two arguments cover the one day used in SetUp, from 00:00:00 to 23:59:59, so every
    // inserted row comes back.
    long retrieve() {
        return grid.retrieve({Value(*DateTime::parse("2024-03-07")), Value(*DateTime::parse("2024-03-07 23:59:59"))});
    }

    // Counts through a separate connection, so it sees only what the shared transaction has
    // committed. SetUp leaves fy out of its insert, so the count is the rows a save has written.
    long long costsStored() {
        Transaction other;
        test::connectOther(other);
        auto st = other.prepare("SELECT COUNT(*) FROM xql WHERE fy IS NOT NULL");
        st->execute();
        st->fetch();
        return std::stoll(*st->text(1));
    }

    engine::DataView grid{"datawin_jk_xql"};
};

}  // namespace

TEST_F(ProgressTest, RetrieveAndSaveReportRowsDone) {
    std::vector<long> seen;
    grid.setProgressHandler([&](long done, long) {
        seen.push_back(done);
        return true;
    });
    ASSERT_EQ(retrieve(), kRows);
    ASSERT_FALSE(seen.empty());
    // The reported counts must never go down, and the last must equal the rows fetched, so the
    // final partial block is reported as well.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), kRows);

    for (long r = 1; r <= kRows; ++r) ASSERT_EQ(grid.setitem(r, "fy", Value(Decimal(5))), 1);
    seen.clear();
    long total = 0;
    grid.setProgressHandler([&](long done, long all) {
        seen.push_back(done);
        total = all;
        return true;
    });
    ASSERT_EQ(grid.update(), 1) << test::errorOf(grid);
    ASSERT_EQ(sqlca().commit(), 0);
    EXPECT_EQ(total, kRows);
    EXPECT_EQ(seen.back(), kRows);
    EXPECT_EQ(costsStored(), kRows);
}

TEST_F(ProgressTest, StoppedSaveWritesNothingAndKeepsTheChanges) {
    ASSERT_EQ(retrieve(), kRows);
    for (long r = 1; r <= kRows; ++r) ASSERT_EQ(grid.setitem(r, "fy", Value(Decimal(5))), 1);
    // With kRows at 1200, the handler returns false once done reaches 600, which is before the
    // save has finished.
    grid.setProgressHandler([](long done, long) { return done < kRows / 2; });  // the operator cancels halfway
    EXPECT_EQ(grid.update(), -1);
    EXPECT_EQ(test::errorOf(grid), "存盘已取消，没有存入任何记录。");
    // After the rollback nothing may be stored, while the grid still counts all 1200 rows as
    // modified, so a later update can send them again.
    ASSERT_EQ(sqlca().rollback(), 0);
    EXPECT_EQ(costsStored(), 0);
    EXPECT_EQ(grid.modifiedCount(), kRows);

    // An empty handler removes the callback, so this update cannot be stopped.
    grid.setProgressHandler({});
    ASSERT_EQ(grid.update(), 1) << test::errorOf(grid);  // saved again, everything goes in
    ASSERT_EQ(sqlca().commit(), 0);
    EXPECT_EQ(costsStored(), kRows);
}
