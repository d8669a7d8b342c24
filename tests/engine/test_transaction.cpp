/*
 * Exercises Transaction against a fresh test database: Chinese text, decimals and date-times
 * through bound parameters, the codes for duplicate keys and updates that match nothing, repeated
 * connect, rollback, and how the dialect follows the driver's DBMS name. The fixture connects
 * before each test, and its scalar helper returns the first column of the first row as text, or
 * nothing for NULL. kInsert and kInsertTypes are shared by several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/messages/problem_text.h"
#include "model/schema.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

struct TransactionTest : ::testing::Test {
    void SetUp() override { test::connectFresh(); }
    // tx refers to the shared sqlca() transaction; it is bound when the fixture is constructed,
    // before SetUp connects it.
    Transaction& tx = sqlca();

    std::optional<std::string> scalar(const std::string& sql, const std::vector<ColumnType>& types = {},
                                      const std::vector<Value>& params = {}) {
        auto st = tx.prepare(sql);
        // Failures are reported with EXPECT rather than ASSERT, so the helper still closes the
        // cursor and returns.
        EXPECT_EQ(st->execute(types, params), 0) << tx.sqlerrtext();
        EXPECT_TRUE(st->fetch());
        auto v = st->text(1);
        st->closeCursor();
        return v;
    }
};

// The types follow the four placeholders of kInsert in order: zsh and bsmc as text, zl as decimal,
// jyrq as date-time; sc is a literal.
const std::vector<ColumnType> kInsertTypes = {ColumnType::Text, ColumnType::Text, ColumnType::Decimal,
                                              ColumnType::DateTime};
const char* kInsert = "INSERT INTO xql (zsh, bsmc, zl, jyrq, sc) VALUES (?, ?, ?, ?, '未售出')";

}  // namespace

TEST_F(TransactionTest, ChineseDecimalsAndTimestampsRoundTrip) {
    ASSERT_EQ(tx.execute(kInsert, kInsertTypes,
                         {std::string("Z001"), std::string("红宝石"), *Decimal::parse("0.532"),
                          *DateTime::parse("2024-03-07 23:59:59")}),
              0)
        << tx.sqlerrtext();
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(scalar("SELECT bsmc FROM xql WHERE zsh = ?", {ColumnType::Text}, {std::string("Z001")}), "红宝石");
    EXPECT_EQ(scalar("SELECT sc FROM xql"), "未售出");
    EXPECT_EQ(Decimal::parse(*scalar("SELECT zl FROM xql")), *Decimal::parse("0.532"));
    // Going through toString checks that hours, minutes and seconds survive storage, not only the
    // date.
    EXPECT_EQ(DateTime::parse(*scalar("SELECT jyrq FROM xql"))->toString(), "2024-03-07 23:59:59");
    // Range bounds compare full date-times on both drivers.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM xql WHERE jyrq >= ? AND jyrq <= ?",
                     {ColumnType::DateTime, ColumnType::DateTime},
                     {*DateTime::parse("2024-03-07"), *DateTime::parse("2024-03-07 23:59:59")}),
              "1");
    // An upper bound one second before the stored 23:59:59 must exclude the row, so a count of 0
    // shows that seconds are compared.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM xql WHERE jyrq <= ?", {ColumnType::DateTime},
                     {*DateTime::parse("2024-03-07 23:59:58")}),
              "0");
}

TEST_F(TransactionTest, DecimalsKeepTheirDigits) {
    // 12345678901.1234 has eleven integer and four fractional digits, and 0.0001 is a single unit
    // in the last place; both must read back exactly.
    ASSERT_EQ(tx.execute("INSERT INTO gj (zsh, zl, jg) VALUES (?, ?, ?)",
                         {ColumnType::Text, ColumnType::Decimal, ColumnType::Decimal},
                         {std::string("G1"), *Decimal::parse("12345678901.1234"), *Decimal::parse("0.0001")}),
              0)
        << tx.sqlerrtext();
    EXPECT_EQ(Decimal::parse(*scalar("SELECT zl FROM gj")), *Decimal::parse("12345678901.1234"));
    EXPECT_EQ(Decimal::parse(*scalar("SELECT jg FROM gj")), *Decimal::parse("0.0001"));
    EXPECT_FALSE(scalar("SELECT fy FROM gj"));  // unset columns are NULL
}

TEST_F(TransactionTest, DuplicateKeyIsAnErrorWithTheDriversText) {
    // The two empty Values bind NULL for zl and jyrq, so only the key zsh matters.
    const std::vector<Value> row = {std::string("D1"), std::string("x"), Value(), Value()};
    ASSERT_EQ(tx.execute(kInsert, kInsertTypes, row), 0);
    EXPECT_EQ(tx.execute(kInsert, kInsertTypes, row), -1);
    EXPECT_EQ(tx.sqlcode(), -1);
    EXPECT_FALSE(tx.sqlerrtext().empty());
    EXPECT_TRUE(tx.dialect().isDuplicateKey(tx.lastError())) << tx.sqlstate() << " " << tx.sqlerrtext();
    // The rollback ends the failed transaction before the next statement runs.
    tx.rollback();
    // Another failure is not taken for a duplicate key.
    EXPECT_EQ(tx.execute("INSERT INTO xql (no_such_column) VALUES ('x')"), -1);
    EXPECT_FALSE(tx.dialect().isDuplicateKey(tx.lastError())) << tx.sqlstate() << " " << tx.sqlerrtext();
    tx.rollback();
}

TEST_F(TransactionTest, UpdateThatMatchesNothingIsNotFound) {
    auto st = tx.prepare("UPDATE gj SET mc = ? WHERE zsh = ?");
    // An update that matches no row returns 100 rather than 0, and rowCount reports 0.
    EXPECT_EQ(st->execute({ColumnType::Text, ColumnType::Text}, {std::string("a"), std::string("none")}), 100);
    EXPECT_EQ(st->rowCount(), 0);
}

TEST_F(TransactionTest, RepeatedConnectKeepsTheConnection) {
    ASSERT_EQ(tx.execute(kInsert, kInsertTypes, {std::string("C1"), Value(), Value(), Value()}), 0);
    // Connecting again on an open connection returns 0 and keeps the uncommitted insert, as the
    // commit and the count of 1 that follow show.
    EXPECT_EQ(tx.connect(), 0);
    EXPECT_EQ(tx.sqlcode(), 0);
    ASSERT_EQ(tx.commit(), 0);  // the uncommitted insert survived the second CONNECT
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM xql"), "1");
}

TEST_F(TransactionTest, RollbackUndoes) {
    ASSERT_EQ(tx.execute(kInsert, kInsertTypes, {std::string("R1"), Value(), Value(), Value()}), 0);
    ASSERT_EQ(tx.rollback(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM xql"), "0");
}

// The dialect comes from the driver's DBMS name; a DBMS without one gets a
// message of its own, naming the databases that are supported.
TEST_F(TransactionTest, DialectFollowsTheDbmsAndAnUnsupportedOneIsNamed) {
    char dbms[128] = {0};
    SQLSMALLINT length = 0;
    // The DBMS name is asked of the driver directly so it can be compared with the name of the
    // dialect that was chosen.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetInfo(tx.handle(), SQL_DBMS_NAME, dbms, sizeof dbms, &length)));
    EXPECT_STREQ(tx.dialect().name(), dbms);
    EXPECT_EQ(dialectFor(dbms), &tx.dialect());
    // An unknown name and an empty name both give no dialect.
    EXPECT_EQ(dialectFor("MySQL"), nullptr);
    EXPECT_EQ(dialectFor(""), nullptr);
    const std::string text = messages::unsupportedDbmsText("MySQL");
    EXPECT_NE(text.find("MySQL"), std::string::npos);
    EXPECT_NE(text.find("不受本程序支持"), std::string::npos);
    const std::vector<std::string> supported = supportedDbmsNames();
    EXPECT_NE(std::find(supported.begin(), supported.end(), dbms), supported.end());
    // Every supported name must map to a dialect and appear in the unsupported-DBMS message.
    for (const std::string& name : supported) {
        EXPECT_NE(dialectFor(name), nullptr) << name;
        EXPECT_NE(text.find(name), std::string::npos) << text;
    }
    // The session is set up once, and kept by the commits and rollbacks that follow.
    ASSERT_EQ(tx.rollback(), 0);
    // After the rollback, each session setting's query must still return the value that was set.
    for (const Dialect::SessionSetting& setting : tx.dialect().sessionSettings())
        EXPECT_EQ(scalar(setting.query), setting.value) << setting.statement;
}
