// Saves of many rows at once: on PostgreSQL they go in batches of rows with
// the same changed columns, and must write exactly what one statement per row
// would, find a row changed by another workstation anywhere in a batch, and
// name the row at fault when the database refuses a statement.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "runtime/messages/problem_text.h"
#include "runtime/engine/dataview.h"
#include "tests/support/problems.h"
#include "tests/support/testdb.h"

using namespace vandra;
using engine::DataStore;

namespace {

constexpr int kRows = 1100;  // more than two batches

Value text(const std::string& s) { return s; }
Value dec(const std::string& s) { return *Decimal::parse(s); }

// Zero-pads the row number after "B", e.g. 7 → "B0007" and 1100 → "B1100"; five characters and the
// terminator fit the 16-byte buffer.
std::string certificate(int i) {
    char zsh[16];
    std::snprintf(zsh, sizeof zsh, "B%04d", i);
    return zsh;
}

// Every test reconnects in SetUp. tx refers to the sqlca() transaction for the fixture's whole
// life and is used for both setup statements and saves.
struct SaveBatchesTest : ::testing::Test {
    void SetUp() override { test::connectFresh(); }
    Transaction& tx = sqlca();

    // Row i: price i except every third row, which has none; no coefficient.
    void insertRows() {
        // Row i gets bsmc "宝石i" and price i, except multiples of 3, which get a null jg. Every row
        // is dated 2024-05-01 10:00, inside the range retrieve asks for, so each one is fetched.
        // xs and jhsj are not written.
        for (int i = 1; i <= kRows; ++i)
            ASSERT_EQ(tx.execute("INSERT INTO xql (zsh, bsmc, jg, jyrq) VALUES (?, ?, ?, ?)",
                                 {ColumnType::Text, ColumnType::Text, ColumnType::Decimal, ColumnType::DateTime},
                                 {text(certificate(i)), text("宝石" + std::to_string(i)),
                                  i % 3 == 0 ? Value() : dec(std::to_string(i)),
                                  Value(DateTime(Date{2024, 5, 1}, Time{10, 0, 0}))}),
                      0)
                << tx.sqlerrtext();
        // Committed so that retrieve and the second connection in the conflict test see every row.
        ASSERT_EQ(tx.commit(), 0);
    }

    // The range runs from the start of May 2024 to its last second; the call must return exactly
    // kRows rows.
    void retrieve(DataStore& ds) {
        ds.settransobject(tx);
        ASSERT_EQ(ds.retrieve({Value(DateTime(Date{2024, 5, 1})), Value(DateTime(Date{2024, 5, 31}, Time{23, 59, 59}))}),
                  kRows)
            << test::errorOf(ds);
    }

    // zsh -> "bsmc|jg|xs|jhsj" as the database holds them, numbers as plain decimals.
    std::map<std::string, std::string> stored() {
        std::map<std::string, std::string> out;
        auto st = tx.prepare("SELECT zsh, bsmc, jg, xs, jhsj FROM xql");
        EXPECT_EQ(st->execute(), 0) << tx.sqlerrtext();
        auto number = [](const std::optional<std::string>& s) {
            return s ? Decimal::parse(*s)->toPlainString() : std::string("null");
        };
        while (st->fetch()) {  // each column read once, in order
            const std::string zsh = *st->text(1), bsmc = st->text(2).value_or("null");
            const std::string jg = number(st->text(3)), xs = number(st->text(4));
            const auto jhsj = st->text(5);
            // jhsj is reparsed and printed with DateTime::toString so it compares equal to the
            // text the tests build, such as "2024-04-30 08:00:00".
            out[zsh] = bsmc + "|" + jg + "|" + xs + "|" + (jhsj ? DateTime::parse(*jhsj)->toString() : "null");
        }
        st->closeCursor();
        tx.commit();  // a later save starts from the database as it is then
        return out;
    }

    // One field of a stored row: 1 bsmc, 2 jg, 3 xs, 4 jhsj.
    std::string fieldOf(int i, int field) {
        // Drops field − 1 leading "|"-separated parts, then cuts at the next "|". For example,
        // "宝石600|600|2|null" with field 3 gives "2". Each call reads the whole table and commits.
        std::string row = stored()[certificate(i)];
        for (int f = 1; f < field; ++f) row.erase(0, row.find('|') + 1);
        return row.substr(0, row.find('|'));
    }
};

}  // namespace

TEST_F(SaveBatchesTest, ManyRowsWithMixedColumnsAndNullsAreWrittenExactly) {
    insertRows();
    DataStore ds("datawin_jk_xql");
    retrieve(ds);
    std::map<std::string, std::string> expected = stored();
    for (int i = 1; i <= kRows; ++i) {
        // Multiples of 13 keep all their cells, so they are not written; rows 13 and 26, for
        // example, are skipped.
        if (i % 13 == 0) continue;  // left alone
        const std::string zsh = certificate(i);
        std::string bsmc = "宝石" + std::to_string(i), jg = i % 3 == 0 ? "null" : std::to_string(i), xs = "null",
                    jhsj = "null";
        if (i % 2 == 0) { ASSERT_EQ(ds.setitem(i, "xs", dec(xs = "1.8")), 1); }      // null to a value
        // Only rows with a null price get one here, e.g. row 6 gets 6.5.
        if (i % 3 == 0) { ASSERT_EQ(ds.setitem(i, "jg", dec(jg = std::to_string(i) + ".5")), 1); }
        // The i % 3 != 0 guard keeps this branch apart from the one above. A row such as 6, with i
        // % 5 == 1, keeps its new 6.5 instead of being nulled.
        if (i % 5 == 1 && i % 3 != 0) {  // a value to null
            jg = "null";
            ASSERT_EQ(ds.setitem(i, "jg", Value()), 1);
        }
        if (i % 7 == 0) { ASSERT_EQ(ds.setitem(i, "bsmc", text(bsmc = "改" + std::to_string(i))), 1); }
        // The five independent conditions give rows many different sets of changed columns, so the
        // save has to split them into several batches.
        if (i % 11 == 0) { ASSERT_EQ(ds.setitem(i, "jhsj", Value(*DateTime::parse(jhsj = "2024-04-30 08:00:00"))), 1); }
        expected[zsh] = bsmc + "|" + jg + "|" + xs + "|" + jhsj;
    }
    // A chain of keys in the same save: B0001 becomes B9999, B0002 takes B0001.
    ASSERT_EQ(ds.setitem(1, "zsh", text("B9999")), 1);
    ASSERT_EQ(ds.setitem(2, "zsh", text("B0001")), 1);
    expected["B9999"] = expected["B0001"];
    expected["B0001"] = expected["B0002"];
    expected.erase("B0002");

    // update returns 1 when every row is written and -1 when the save fails.
    ASSERT_EQ(ds.update(), 1) << test::errorOf(ds);
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(stored(), expected);

    // Saved and accepted, the rows locate themselves by what they now hold.
    ds.resetupdate();
    for (int i = 1; i <= kRows; ++i) {
        ASSERT_EQ(ds.setitem(i, "xs", dec("2")), 1);
        if (i % 11 == 0) { ASSERT_EQ(ds.setitem(i, "jhsj", Value(*DateTime::parse("2024-05-02 09:30:00"))), 1); }
    }
    ASSERT_EQ(ds.update(), 1) << test::errorOf(ds);
    ASSERT_EQ(tx.commit(), 0);
    // Row 600 is a multiple of 3 and of 5, and row 1100 is the last row; both must show xs 2. Row
    // 1089 is 99 × 11, so its jhsj was changed again.
    EXPECT_EQ(fieldOf(600, 3), "2");
    EXPECT_EQ(fieldOf(1100, 3), "2");
    EXPECT_EQ(fieldOf(1089, 4), "2024-05-02 09:30:00");
}

TEST_F(SaveBatchesTest, RowChangedElsewhereInTheMiddleOfABatchFailsTheSave) {
    insertRows();
    struct Case { int row; const char* sql; std::vector<ColumnType> types; std::vector<Value> values; const char* after; };
    const Case cases[] = {
        {701, "UPDATE xql SET jg = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text}, {dec("9")}, "9|null|null"},
        {650, "UPDATE xql SET xs = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text}, {dec("2")}, "650|2|null"},
        {899, "UPDATE xql SET jg = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text}, {Value()}, "null|null|null"},
        {1000, "DELETE FROM xql WHERE zsh = ?", {ColumnType::Text}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        DataStore ds("datawin_jk_xql");
        retrieve(ds);
        auto expected = stored();
        const std::string zsh = certificate(c.row);

        // A second connection plays the other workstation and commits before this store saves.
        Transaction other;
        test::connectOther(other);
        std::vector<Value> values = c.values;
        values.push_back(text(zsh));
        ASSERT_EQ(other.execute(c.sql, c.types, values), 0) << other.sqlerrtext();
        ASSERT_EQ(other.commit(), 0);
        other.disconnect();
        // Keeps the stored bsmc and replaces the rest. For example, row 701 had price 701, and the
        // other workstation's jg = 9 makes it "9|null|null".
        if (c.after) expected[zsh] = expected[zsh].substr(0, expected[zsh].find('|') + 1) + c.after;
        else expected.erase(zsh);

        const engine::ColumnIndex jg(ds.def().columnIndex("jg")), xs(ds.def().columnIndex("xs"));
        for (int i = 1; i <= kRows; ++i) {
            // Every row changes the same two columns, so the rows share one column set, and the
            // row changed elsewhere falls inside a batch, not at its edge.
            ASSERT_EQ(ds.setitem(i, jg, dec("0.5")), 1);
            ASSERT_EQ(ds.setitem(i, xs, dec("1.5")), 1);
        }
        EXPECT_EQ(ds.update(), -1);
        // The message names the certificate of the row that no longer matches.
        EXPECT_EQ(test::errorOf(ds), "证书号 " + zsh + " 的记录已被他人修改或删除，未能存盘。");
        // Rolling back must undo the rows already written before the conflict. Afterwards only the
        // other workstation's change may remain.
        ASSERT_EQ(tx.rollback(), 0);
        EXPECT_EQ(stored(), expected);
        // Every change stays flagged after the failure, so the same rows can be saved again.
        for (int i = 1; i <= kRows; ++i) ASSERT_TRUE(ds.isModified(i, jg) && ds.isModified(i, xs)) << i;
    }
}

TEST_F(SaveBatchesTest, StatementRefusedInsideABatchNamesItsRow) {
    // The trigger test needs several rows to a statement; a dialect that updates one row at a time
    // skips it.
    if (!tx.dialect().batchesUpdates()) GTEST_SKIP() << "updates go one row to a statement";
    insertRows();
    // The trigger refuses any update that sets jg to 13.13, which only row 800 receives.
    ASSERT_EQ(tx.execute("CREATE FUNCTION refuse_price() RETURNS trigger AS $$ BEGIN "
                         "IF NEW.jg = 13.13 THEN RAISE EXCEPTION 'price refused'; END IF; RETURN NEW; END $$ "
                         "LANGUAGE plpgsql"),
              0)
        << tx.sqlerrtext();
    ASSERT_EQ(tx.execute("CREATE TRIGGER refuse_price BEFORE UPDATE ON xql FOR EACH ROW EXECUTE PROCEDURE refuse_price()"),
              0)
        << tx.sqlerrtext();
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    retrieve(ds);
    const auto before = stored();
    for (int i = 1; i <= kRows; ++i) ASSERT_EQ(ds.setitem(i, "jg", dec(i == 800 ? "13.13" : "1")), 1);
    EXPECT_EQ(ds.update(), -1);
    // rfind(..., 0) == 0 checks that the message begins with the row number and certificate.
    EXPECT_EQ(test::errorOf(ds).rfind("第800行（证书号 B0800）存盘失败。", 0), 0u) << test::errorOf(ds);
    // The database's own refusal text is kept in the problem details.
    EXPECT_NE(messages::problemDetails(ds.lastProblem()).find("price refused"), std::string::npos) << test::errorOf(ds);
    ASSERT_EQ(tx.rollback(), 0);
    // Nothing from the batches written before row 800 may survive the rollback.
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(ds.isModified(800));
}

// New rows go in many to a statement on PostgreSQL: all of them stored as
// typed, or, when one key was taken meanwhile, the save names that row and
// stores none of them.
TEST_F(SaveBatchesTest, NewRowsAreStoredWholeOrTheTakenKeyIsNamed) {
    auto name = [](int i) { return "品名" + std::to_string(i); };
    auto storedNames = [&] {
        std::map<std::string, int> out;
        auto st = tx.prepare("SELECT pm FROM pmmc");
        EXPECT_EQ(st->execute(), 0) << tx.sqlerrtext();
        while (st->fetch()) ++out[*st->text(1)];
        st->closeCursor();
        tx.commit();
        return out;
    };
    auto typeRows = [&](DataStore& ds) {
        ds.settransobject(tx);
        for (int i = 1; i <= kRows; ++i) ASSERT_EQ(ds.setitem(ds.insertrow(), "pm", text(name(i))), 1);
    };

    DataStore taken("datawin_pmmc");
    typeRows(taken);
    // Committing a row named like the 800th typed one makes that insert clash inside its batch.
    ASSERT_EQ(tx.execute("INSERT INTO pmmc (pm) VALUES (?)", {ColumnType::Text}, {text(name(800))}), 0);
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(taken.update(), -1);
    EXPECT_EQ(test::errorOf(taken).rfind("第800行", 0), 0u) << test::errorOf(taken);
    ASSERT_EQ(tx.rollback(), 0);
    // Only the directly inserted name remains, so none of the batch's rows was stored.
    EXPECT_EQ(storedNames(), (std::map<std::string, int>{{name(800), 1}}));
    EXPECT_TRUE(taken.isModified(1) && taken.isModified(kRows));

    ASSERT_EQ(tx.execute("DELETE FROM pmmc"), 0);
    ASSERT_EQ(tx.commit(), 0);
    DataStore fresh("datawin_pmmc");
    typeRows(fresh);
    ASSERT_EQ(fresh.update(), 1) << test::errorOf(fresh);
    ASSERT_EQ(tx.commit(), 0);
    // Each of the kRows names must appear exactly once after the clean save.
    const auto stored = storedNames();
    EXPECT_EQ(stored.size(), size_t(kRows));
    for (int i = 1; i <= kRows; ++i) EXPECT_EQ(stored.count(name(i)), 1u) << i;
}
