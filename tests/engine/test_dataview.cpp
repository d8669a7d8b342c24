// Retrieval, totals and save of the supplement grids against a real database.
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/engine/dataview.h"
#include "runtime/messages/problem_text.h"
#include "supplement/price.h"
#include "tests/support/problems.h"
#include "tests/support/testdb.h"

using namespace vandra;
using engine::DataStore;

namespace {

// Wraps a C string as a text Value; dec and when below build decimal and date-time Values for the
// tests' literals.
Value text(const char* s) { return std::string(s); }
// Dereferences the optional from Decimal::parse without checking it, so every literal passed to
// dec (and to when, below) must parse.
Value dec(const char* s) { return *Decimal::parse(s); }
Value when(const char* s) { return *DateTime::parse(s); }

// Each test starts on a fresh connection. tx is bound to the object sqlca() returns when the
// fixture is constructed, which is before SetUp reconnects.
struct DataViewTest : ::testing::Test {
    void SetUp() override { test::connectFresh(); }
    Transaction& tx = sqlca();

    // A row as reception stores it, plus optional further columns.
    void insert(const char* table, const char* zsh, const char* jyrq, std::vector<std::string> columns = {},
                std::vector<ColumnType> types = {}, std::vector<Value> values = {}) {
        // zsh, jyrq and a literal sc value are always written, and each further column adds one
        // placeholder. Example: columns {"mc","jj"} give "zsh, jyrq, sc, mc, jj" and "?, ?, '未售出',
        // ?, ?". The caller's types and values must match columns in count and order.
        std::string names = "zsh, jyrq, sc", marks = "?, ?, '未售出'";
        for (const auto& c : columns) names += ", " + c, marks += ", ?";
        types.insert(types.begin(), {ColumnType::Text, ColumnType::DateTime});
        // The zsh and jyrq types and values are put in front so they line up with the first two
        // placeholders. An empty jyrq string binds a null instead of being parsed.
        values.insert(values.begin(), {text(zsh), *jyrq ? when(jyrq) : Value()});
        const std::string sql = "INSERT INTO " + std::string(table) + " (" + names + ") VALUES (" + marks + ")";
        // ASSERT inside a void helper only returns from insert. The calling test keeps running
        // after a failed insert, though gtest still marks it failed.
        ASSERT_EQ(tx.execute(sql, types, values), 0) << tx.sqlerrtext();
    }

    // Runs a query with zsh as its one text parameter. When no row is fetched it returns a fixed
    // marker text, so a missing row is distinguishable from a null cell, which comes back as an
    // empty optional.
    std::optional<std::string> scalar(Transaction& t, const std::string& sql, const char* zsh) {
        auto st = t.prepare(sql);
        EXPECT_EQ(st->execute({ColumnType::Text}, {text(zsh)}), 0) << t.sqlerrtext();
        if (!st->fetch()) return "（无此行）";
        auto v = st->text(1);
        st->closeCursor();
        return v;
    }
    // The same lookup on the fixture's own transaction.
    std::optional<std::string> scalar(const std::string& sql, const char* zsh) { return scalar(tx, sql, zsh); }

    // Binds the store to tx before every retrieve, then passes the two bounds as its two retrieval
    // arguments. when accepts a date alone as well as a full date-time.
    long retrieveRange(DataStore& ds, const char* from, const char* to) {
        ds.settransobject(tx);
        return ds.retrieve({when(from), when(to)});
    }
};

}  // namespace

// G3 and G4 lie one second outside each end and G6 has no date, so only G1, G2 and G5 are
// retrieved.
TEST_F(DataViewTest, RangeIncludesBothEndSecondsAndNothingWhenReversed) {
    insert("gj", "G1", "2024-03-01 00:00:00");
    insert("gj", "G2", "2024-03-31 23:59:59");
    insert("gj", "G3", "2024-02-29 23:59:59");
    insert("gj", "G4", "2024-04-01 00:00:00");
    insert("gj", "G5", "2024-03-31 15:30:00");
    insert("gj", "G6", "");  // no inspection date: never in a range
    ASSERT_EQ(tx.commit(), 0);

    DataStore ds("datawin_jk_gj");
    // Expects exactly three rows: the two end seconds themselves and G5 between them.
    EXPECT_EQ(retrieveRange(ds, "2024-03-01 00:00:00", "2024-03-31 23:59:59"), 3) << test::errorOf(ds);
    EXPECT_EQ(ds.getitemstring(1, "zsh"), "G1");
    EXPECT_EQ(ds.getitemstring(3, "zsh"), "G5");
    // Row 2 is G2, not G5, so rows come back in certificate order rather than date order.
    EXPECT_EQ(ds.getitemdatetime(2, "jyrq")->toString(), "2024-03-31 23:59:59");
    // Total 1 counts the rows: 3 here, and 0 after the empty retrieve below.
    EXPECT_EQ(asText(ds.total(1)), "3");

    // The range compares full date-times: 15:30 on the last day needs an end at or after it.
    EXPECT_EQ(retrieveRange(ds, "2024-03-31 00:00:00", "2024-03-31 15:29:59"), 0);
    // An end equal to the row's exact second includes it.
    EXPECT_EQ(retrieveRange(ds, "2024-03-31 00:00:00", "2024-03-31 15:30:00"), 1);

    // A reversed range is no error: it retrieves nothing and clears the rows and totals of the
    // previous retrieve.
    EXPECT_EQ(retrieveRange(ds, "2024-03-31 23:59:59", "2024-03-01 00:00:00"), 0);
    EXPECT_EQ(ds.rowcount(), 0);
    EXPECT_EQ(asText(ds.total(1)), "0");
}

// Rows other programs wrote, as SQL text: with and without a fraction of a
// second, with a T between date and time. Every form at either end of the
// range is inside it, the seconds just outside are not.
TEST_F(DataViewTest, RangeHoldsDateTimesOtherProgramsWrote) {
    // A and B rows sit on the two end seconds in different text forms. C1 is inside the range, and
    // the X rows are just outside. B3 is 0.4 s past the end yet counts as inside, so the ends are
    // compared to the whole second.
    const std::pair<const char*, const char*> rows[] = {
        {"A1", "2024-03-01 00:00:00"},     {"A2", "2024-03-01 00:00:00.000"}, {"A3", "2024-03-01T00:00:00"},
        {"B1", "2024-03-31 23:59:59"},     {"B2", "2024-03-31 23:59:59.000"}, {"B3", "2024-03-31 23:59:59.400"},
        {"B4", "2024-03-31T23:59:59"},     {"C1", "2024-03-15T12:30:00.250"},
        {"X1", "2024-02-29 23:59:59"},     {"X2", "2024-02-29 23:59:59.000"}, {"X3", "2024-04-01 00:00:00"},
        {"X4", "2024-04-01 00:00:00.000"},
    };
    // The values are spliced into the SQL text rather than bound, so the database keeps each form
    // exactly as written.
    for (const auto& [zsh, jyrq] : rows)
        ASSERT_EQ(tx.execute("INSERT INTO gj (zsh, jyrq) VALUES ('" + std::string(zsh) + "', '" + jyrq + "')"), 0)
            << jyrq << ": " << tx.sqlerrtext();
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_gj");
    // Eight rows: A1–A3, B1–B4 and C1, in certificate order.
    ASSERT_EQ(retrieveRange(ds, "2024-03-01 00:00:00", "2024-03-31 23:59:59"), 8) << test::errorOf(ds);
    std::vector<std::string> found;
    for (long r = 1; r <= ds.rowcount(); ++r) found.push_back(*ds.getitemstring(r, "zsh"));
    EXPECT_EQ(found, (std::vector<std::string>{"A1", "A2", "A3", "B1", "B2", "B3", "B4", "C1"}));
    // Row 6 is B3, and its fraction of a second is dropped when it is read.
    EXPECT_EQ(ds.getitemdatetime(6, "jyrq")->toString(), "2024-03-31 23:59:59");

    // A save that compares a date-time finds such rows as they were read.
    for (long r = 1; r <= ds.rowcount(); ++r) ASSERT_EQ(ds.setitem(r, "jyrq", when("2024-03-20 08:00:00")), 1);
    // The save locates each row by the date-time it read. If a read value differed from the stored
    // form, the save would fail instead of returning 1.
    EXPECT_EQ(ds.update(), 1) << test::errorOf(ds);
    ASSERT_EQ(tx.commit(), 0);
    // Equal bounds select a single second, and all eight rewritten rows fall on it.
    EXPECT_EQ(retrieveRange(ds, "2024-03-20 08:00:00", "2024-03-20 08:00:00"), 8) << test::errorOf(ds);
}

// Where date-times are kept as text (SQLite), the program writes them in the
// one form datetime() gives, which its comparisons bring other forms to.
TEST_F(DataViewTest, DateTimesKeptAsTextAreInTheDatabasesOwnForm) {
    // Only dialects that store date-times as text are checked here.
    if (!tx.dialect().keepsDateTimesAsText()) GTEST_SKIP() << "the database keeps a date-time type";
    insert("gj", "G1", "2024-03-07 15:30:45");
    ASSERT_EQ(tx.commit(), 0);
    // Concatenates the stored text, SQLite's typeof and datetime() of the value, so one fetch
    // shows that the bound value was stored as text already in datetime()'s form.
    auto st = tx.prepare("SELECT jyrq || '|' || typeof(jyrq) || '|' || datetime(jyrq) FROM gj");
    ASSERT_EQ(st->execute(), 0);
    ASSERT_TRUE(st->fetch());
    EXPECT_EQ(st->text(1), "2024-03-07 15:30:45|text|2024-03-07 15:30:45");
    st->closeCursor();
}

// A010 has the earliest date but comes second, so ordering follows zsh, not jyrq.
TEST_F(DataViewTest, RowsAreShownInCertificateOrder) {
    insert("xql", "B002", "2024-05-02");
    insert("xql", "A001", "2024-05-03");
    insert("xql", "A010", "2024-05-01");
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    // A date-only start bound is accepted.
    ASSERT_EQ(retrieveRange(ds, "2024-05-01", "2024-05-31 23:59:59"), 3) << test::errorOf(ds);
    EXPECT_EQ(ds.getitemstring(1, "zsh"), "A001");
    EXPECT_EQ(ds.getitemstring(2, "zsh"), "A010");
    EXPECT_EQ(ds.getitemstring(3, "zsh"), "B002");
    // sc was never passed as a value; it holds the literal that insert writes.
    EXPECT_EQ(ds.getitemstring(1, "sc"), "未售出");
}

// Each total rounds its sum to its own column's places, with half rounding up here. zl:
// 1.0004+2.0001 = 3.0005 → 3.001. shz: 0.0005 → 0.001. jj: 10.004+0.001 = 10.005 → 10.01. A column
// with only nulls totals 0.00.
TEST_F(DataViewTest, TotalsRoundPerColumnSkipNullsAndFollowChanges) {
    const std::vector<std::string> cols = {"zl", "shz", "jj", "jg"};
    const std::vector<ColumnType> types(4, ColumnType::Decimal);
    insert("xql", "X1", "2024-06-01", cols, types, {dec("1.0004"), dec("0.0005"), dec("10.004"), dec("1.25")});
    insert("xql", "X2", "2024-06-02", cols, types, {dec("2.0001"), Value(), dec("0.001"), Value()});
    insert("xql", "X3", "2024-06-03", cols, types, {Value(), Value(), Value(), dec("2.5")});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 3) << test::errorOf(ds);

    // Finds the first total placed under the named column. Decimals keep their scale through
    // toString (for example "0.00"); other values go through asText. A column with no total gives
    // a marker.
    auto totalUnder = [&](const std::string& column) -> std::optional<std::string> {
        for (size_t i = 0; i < ds.def().totals.size(); ++i)
            if (ds.def().totals[i].underColumn == column) {
                const Value v = ds.total(i);
                if (auto d = std::get_if<Decimal>(&v)) return d->toString();
                return asText(v);
            }
        return "（没有）";
    };
    struct Case { const char* under; const char* expected; };
    const Case before[] = {{"zsh", "小计"}, {"bsmc", "3"}, {"zl", "3.001"}, {"shz", "0.001"},
                           {"jj", "10.01"},  {"jg", "3.75"}, {"fy", "0.00"}};
    // The total under bsmc is 3 although no row sets bsmc, so it is not a count of non-null bsmc
    // values.
    for (const Case& c : before) EXPECT_EQ(totalUnder(c.under), c.expected) << c.under;

    // Totals follow setitem: old values leave, new ones enter, nulls count for nothing.
    ASSERT_EQ(ds.setitem(1, "zl", dec("0.5")), 1);
    // zl is now 0.5+2.0001+0.0004 = 2.5005 → 2.501. jg loses row 1's 1.25 and becomes 2.50.
    ASSERT_EQ(ds.setitem(3, "zl", dec("0.0004")), 1);
    ASSERT_EQ(ds.setitem(1, "jg", Value()), 1);
    ASSERT_EQ(ds.setitem(2, "fy", text("7.125")), 1);  // text converts to the column's type
    const Case after[] = {{"zl", "2.501"}, {"jg", "2.50"}, {"fy", "7.13"}, {"bsmc", "3"}};
    for (const Case& c : after) EXPECT_EQ(totalUnder(c.under), c.expected) << c.under;
    // Text that does not convert is refused, and the total stays 7.13.
    EXPECT_EQ(ds.setitem(2, "fy", text("七")), -1);
    EXPECT_EQ(totalUnder("fy"), "7.13");
}

// Another connection changes G1's mc and G2's jj after the grid has read them. The save still
// succeeds and leaves both values in place, so it writes only the cells this grid changed and only
// in rows it modified.
TEST_F(DataViewTest, UpdateWritesOnlyChangedWritableColumnsOfModifiedRows) {
    insert("gj", "G1", "2024-07-01", {"mc", "jj"}, {ColumnType::Text, ColumnType::Decimal}, {text("手链"), dec("1")});
    insert("gj", "G2", "2024-07-02", {"mc", "jj"}, {ColumnType::Text, ColumnType::Decimal}, {text("吊坠"), dec("2")});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_gj");
    ASSERT_EQ(retrieveRange(ds, "2024-07-01", "2024-07-31"), 2);

    // Behind the grid's back another workstation changes other columns.
    Transaction other;
    test::connectOther(other);
    ASSERT_EQ(other.execute("UPDATE gj SET mc = ? WHERE zsh = ?", {ColumnType::Text, ColumnType::Text},
                            {text("戒指"), text("G1")}), 0);
    ASSERT_EQ(other.execute("UPDATE gj SET jj = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text},
                            {dec("9"), text("G2")}), 0);
    ASSERT_EQ(other.commit(), 0);

    ASSERT_EQ(ds.setitem(1, "jj", dec("12.5")), 1);
    ASSERT_EQ(ds.setitem(1, "cm", text("周大厂")), 1);
    ASSERT_EQ(ds.setitem(1, "sc", text("已售出")), 1);  // not in the writable set
    // The change to sc still marks row 1 modified, even though sc is not written.
    EXPECT_TRUE(ds.isModified(1));
    EXPECT_FALSE(ds.isModified(2));
    // update returns 1 on success and -1 on failure, as the other tests show.
    ASSERT_EQ(ds.update(), 1) << test::errorOf(ds);
    ASSERT_EQ(tx.commit(), 0);

    // Compared as decimals, because the database may return a different number of decimal places
    // than was written.
    EXPECT_EQ(Decimal::parse(*scalar("SELECT jj FROM gj WHERE zsh = ?", "G1")), *Decimal::parse("12.5"));
    EXPECT_EQ(scalar("SELECT cm FROM gj WHERE zsh = ?", "G1"), "周大厂");
    EXPECT_EQ(scalar("SELECT mc FROM gj WHERE zsh = ?", "G1"), "戒指");
    // sc keeps its inserted value because it is outside the writable set.
    EXPECT_EQ(scalar("SELECT sc FROM gj WHERE zsh = ?", "G1"), "未售出");
    EXPECT_EQ(Decimal::parse(*scalar("SELECT jj FROM gj WHERE zsh = ?", "G2")), *Decimal::parse("9"));

    // After resetupdate no row is modified, and a save with nothing to write still reports 1.
    EXPECT_EQ(ds.resetupdate(), 1);
    EXPECT_FALSE(ds.isModified(1));
    EXPECT_EQ(ds.update(), 1);  // nothing left to write
}

// Changing the key zsh in the inlaid grid moves the row itself: A001 is gone and A009 holds its
// other columns. The row is found through the retrieved values of decimal, wide decimal and
// date-time columns, all still unchanged at save time.
TEST_F(DataViewTest, CertificateNumberChangeIsWrittenOnlyForInlaidItems) {
    insert("xql", "A001", "2024-08-01", {"bsmc", "jg", "zl", "jhsj"},
           {ColumnType::Text, ColumnType::Decimal, ColumnType::Decimal, ColumnType::DateTime},
           {text("红宝石"), dec("4567.89"), dec("12345678901.1234"), when("2024-07-30 10:00:00")});
    insert("gj", "G001", "2024-08-01");
    ASSERT_EQ(tx.commit(), 0);

    DataStore inlaid("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(inlaid, "2024-08-01", "2024-08-31"), 1);
    ASSERT_EQ(inlaid.setitem(1, "zsh", text("A009")), 1);
    ASSERT_EQ(inlaid.setitem(1, "qkh", text("12")), 1);
    // Retrieved values of every type locate the row: none may look changed.
    ASSERT_EQ(inlaid.setitem(1, "jg", dec("4600")), 1);
    ASSERT_EQ(inlaid.setitem(1, "zl", dec("0.5")), 1);
    ASSERT_EQ(inlaid.setitem(1, "jhsj", when("2024-08-02 09:00:00")), 1);
    // The save must match jg, zl at its full 11.4 digits and jhsj exactly as read. Any of them
    // reading back differently would fail the save.
    ASSERT_EQ(inlaid.update(), 1) << test::errorOf(inlaid);
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(scalar("SELECT bsmc FROM xql WHERE zsh = ?", "A009"), "红宝石");
    EXPECT_EQ(scalar("SELECT qkh FROM xql WHERE zsh = ?", "A009"), "12");
    EXPECT_EQ(DateTime::parse(*scalar("SELECT jhsj FROM xql WHERE zsh = ?", "A009"))->toString(),
              "2024-08-02 09:00:00");
    // The marker text shows that no row is left under the old key.
    EXPECT_EQ(scalar("SELECT zsh FROM xql WHERE zsh = ?", "A001"), "（无此行）");

    // The pendant grid cannot write a certificate number, so its cell is read-only.
    DataStore pendant("datawin_jk_gj");
    // The gj definition neither displays zsh as editable nor allows writing it, unlike xql.
    EXPECT_TRUE(pendant.def().displayOf("zsh")->readOnly);
    EXPECT_FALSE(pendant.def().column("zsh")->writable);
    EXPECT_TRUE(inlaid.def().column("zsh")->writable);
}

// A problem is the last call's: a value refused after a failed save is told
// as itself, not as the save's conflict.
TEST_F(DataViewTest, ProblemDescribesTheLastCallOnly) {
    using Kind = engine::Problem::Kind;
    // A problem stays set only until the next call: a failed retrieve sets one, a good retrieve
    // clears it, and the same holds for setitem.
    insert("gj", "A001", "2024-09-01");
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_gj");
    ds.settransobject(tx);
    // retrieve needs both range bounds, so one argument fails with -1 and a count message.
    EXPECT_EQ(ds.retrieve({when("2024-09-01")}), -1);
    EXPECT_EQ(test::errorOf(ds), "检索参数个数不对：应有2个。");
    ASSERT_EQ(retrieveRange(ds, "2024-09-01", "2024-09-30"), 1);
    // lastProblem converts to false when the last call succeeded.
    EXPECT_FALSE(ds.lastProblem());

    Transaction other;
    test::connectOther(other);
    ASSERT_EQ(other.execute("UPDATE gj SET jj = 7 WHERE zsh = ?", {ColumnType::Text}, {text("A001")}), 0);
    ASSERT_EQ(other.commit(), 0);
    other.disconnect();
    ASSERT_EQ(ds.setitem(1, "jj", dec("3")), 1);
    // The other connection changed jj after the grid read it, so the save fails as
    // ChangedElsewhere.
    ASSERT_EQ(ds.update(), -1);
    EXPECT_EQ(ds.lastProblem().kind, Kind::ChangedElsewhere);
    // The key is reported as column label and value.
    EXPECT_EQ(ds.lastProblem().key, (std::vector<engine::Problem::KeyPart>{{"证书号", "A001"}}));
    // Rolls back whatever part of the save reached tx before it failed.
    ASSERT_EQ(tx.rollback(), 0);

    // The refused value replaces the save's problem, and it names the column by its label.
    EXPECT_EQ(ds.setitem(1, "jj", text("abc")), -1);
    EXPECT_EQ(ds.lastProblem().kind, Kind::ValueRefused);
    EXPECT_EQ(ds.lastProblem().column, "进价");
    ASSERT_EQ(ds.setitem(1, "jj", dec("4")), 1);
    EXPECT_FALSE(ds.lastProblem());
}

// A002 is changed and A003 is deleted by another connection. The save of all three rows fails and
// reports A002, and every row keeps its jj marked modified so a later save can retry it.
TEST_F(DataViewTest, ChangeByAnotherWorkstationFailsTheSaveAndKeepsRowsModified) {
    insert("gj", "A001", "2024-09-01", {"jj"}, {ColumnType::Decimal}, {dec("1")});
    insert("gj", "A002", "2024-09-01", {"jj"}, {ColumnType::Decimal}, {dec("1")});
    insert("gj", "A003", "2024-09-01", {"jj"}, {ColumnType::Decimal}, {dec("1")});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_gj");
    ASSERT_EQ(retrieveRange(ds, "2024-09-01", "2024-09-30"), 3);

    Transaction other;
    test::connectOther(other);
    ASSERT_EQ(other.execute("UPDATE gj SET jj = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text},
                            {dec("5"), text("A002")}), 0);
    ASSERT_EQ(other.execute("DELETE FROM gj WHERE zsh = ?", {ColumnType::Text}, {text("A003")}), 0);
    ASSERT_EQ(other.commit(), 0);
    other.disconnect();

    for (long r = 1; r <= 3; ++r) ASSERT_EQ(ds.setitem(r, "jj", dec("3")), 1);
    EXPECT_EQ(ds.update(), -1);
    EXPECT_NE(test::errorOf(ds).find("A002"), std::string::npos) << test::errorOf(ds);
    ASSERT_EQ(tx.rollback(), 0);
    // A001 was processed before the conflict, yet after the rollback it still reads 1.
    EXPECT_EQ(Decimal::parse(*scalar("SELECT jj FROM gj WHERE zsh = ?", "A001")), *Decimal::parse("1"));
    EXPECT_EQ(Decimal::parse(*scalar("SELECT jj FROM gj WHERE zsh = ?", "A002")), *Decimal::parse("5"));
    // Rows stay modified in jj after the failed save.
    for (long r = 1; r <= 3; ++r) EXPECT_TRUE(ds.isModified(r, engine::ColumnIndex(ds.def().columnIndex("jj")))) << r;

    // A row deleted elsewhere fails the save too.
    ASSERT_EQ(ds.setitem(2, "jj", Value()), 1);
    // A second store sees only two rows because A003 is gone. Its change is never saved.
    DataStore again("datawin_jk_gj");
    ASSERT_EQ(retrieveRange(again, "2024-09-01", "2024-09-30"), 2);
    ASSERT_EQ(again.setitem(1, "jj", dec("4")), 1);
    // Row 2 still conflicts and row 3 no longer exists, so the save fails again on one of them.
    ASSERT_EQ(ds.update(), -1);
    EXPECT_NE(test::errorOf(ds).find("A00"), std::string::npos) << test::errorOf(ds);
    ASSERT_EQ(tx.rollback(), 0);
}

// Every case fails on row 2 or 3, and row 1's valid qkh change is confirmed unsent. The checks
// therefore run over all rows before anything is written. Widths are counted in GBK bytes: eleven
// Chinese characters are 22 bytes against jxs's 20.
TEST_F(DataViewTest, ValuesThatDoNotFitTheirColumnAreRefusedBeforeAnythingIsSent) {
    insert("xql", "A001", "2024-10-01");
    insert("xql", "A002", "2024-10-01");
    insert("xql", "A003", "2024-10-01");
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-10-01", "2024-10-31"), 3);
    ASSERT_EQ(ds.setitem(1, "qkh", text("16")), 1);

    struct Case { long row; const char* column; Value value; const char* message; };
    // Messages give the row, the column label (or the raw name bz when it has none), the limit and
    // the row's key.
    const Case cases[] = {
        {3, "jxs", text("香港周大福珠宝金行有限"), "第3行经销商超过20字节（证书号 A003），未能存盘。"},
        {2, "jg", dec("1.005"), "第2行价格超出范围：整数最多13位，小数最多2位（证书号 A002），未能存盘。"},
        {2, "zl", dec("123456789012"), "第2行重量超出范围：整数最多11位，小数最多4位（证书号 A002），未能存盘。"},
        {3, "bz", text("12345678901234567890123456789012345678901"), "第3行bz超过40字节（证书号 A003），未能存盘。"},
        // Characters GBK lacks, beyond the BMP and within it: refused alike on every database.
        {3, "jxs", text("周\xF0\xA0\x80\x80"), "第3行经销商含有GBK编码中没有的字符：\xF0\xA0\x80\x80（证书号 A003），未能存盘。"},
        {3, "bz", text("\xE3\x90\x80"), "第3行bz含有GBK编码中没有的字符：\xE3\x90\x80（证书号 A003），未能存盘。"},
        {2, "bz", text("Straße"), "第2行bz含有GBK编码中没有的字符：ß（证书号 A002），未能存盘。"},
    };
    // A new store for each case, so no case inherits the pending changes of an earlier one.
    for (const Case& c : cases) {
        DataStore view("datawin_jk_xql");
        ASSERT_EQ(retrieveRange(view, "2024-10-01", "2024-10-31"), 3);
        ASSERT_EQ(view.setitem(1, "qkh", text("16")), 1);
        ASSERT_EQ(view.setitem(c.row, c.column, c.value), 1) << c.column;
        EXPECT_EQ(view.update(), -1) << c.column;
        EXPECT_EQ(test::errorOf(view), c.message);
        // An empty optional means qkh is still null in the database.
        EXPECT_FALSE(scalar("SELECT qkh FROM xql WHERE zsh = ?", "A001")) << "sent before the check";
    }
    // Twenty bytes exactly fit: ten Chinese characters.
    ASSERT_EQ(ds.setitem(3, "jxs", text("香港周大福珠宝金行有")), 1);
    // Eleven integer digits and two decimals fit jg.
    ASSERT_EQ(ds.setitem(2, "jg", dec("99999999999.99")), 1);
    ASSERT_EQ(ds.setitem(2, "bz", text("€5 é·ü")), 1);  // GBK holds these
    // This time the outer store's row 1 qkh change, set earlier, is saved along with these values.
    EXPECT_EQ(ds.update(), 1) << test::errorOf(ds);
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(scalar("SELECT jxs FROM xql WHERE zsh = ?", "A003"), "香港周大福珠宝金行有");
    EXPECT_EQ(scalar("SELECT bz FROM xql WHERE zsh = ?", "A002"), "€5 é·ü");
}

// A key 100000 bytes long is quoted as its first 40 characters followed by an ellipsis.
TEST_F(DataViewTest, SaveMessagesQuoteAtMostFortyCharactersOfAKey) {
    DataStore ds("datawin_jk_xql");
    ds.settransobject(tx);
    std::string line(100000, 'K');
    // columns.size()−1 tabs make one field per column, so only zsh is filled.
    line += std::string(ds.def().columns.size() - 1, '\t');
    const std::string path = test::workDir() + "/long-key.txt";
    std::ofstream(path, std::ios::binary) << line;
    ASSERT_EQ(ds.importfile(path), 1) << test::errorOf(ds);
    EXPECT_EQ(ds.update(), -1);
    // zsh's limit is 20 bytes, so the key fails the width check.
    EXPECT_EQ(test::errorOf(ds), "第1行证书号超过20字节（证书号 " + std::string(40, 'K') + "…），未能存盘。");
    ASSERT_EQ(tx.rollback(), 0);
}

TEST_F(DataViewTest, WhatTheDatabaseKeepsBeyondTheSchemaIsReadWhole) {
    // Only dialects that accept out-of-range values are checked here.
    if (tx.dialect().enforcesColumnDefinitions()) GTEST_SKIP() << "the database refuses such values";
    // A database that checks neither widths nor dates (SQLite): a remark far
    // wider than its column is read in full, and a date that is no date reads as null.
    const std::string remark(300, 'r');
    // 300 bytes exceed bz's 40-byte limit, and jhsj is bound as text that is no valid date.
    insert("xql", "W1", "2024-11-01", {"bz", "jhsj"}, {ColumnType::Text, ColumnType::Text},
           {Value(remark), text("2024-13-45 99:00:00")});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-11-01", "2024-11-30"), 1) << test::errorOf(ds);
    // Retrieval does not truncate to the declared width.
    EXPECT_EQ(ds.getitemstring(1, "bz"), remark);
    EXPECT_FALSE(ds.getitemdatetime(1, "jhsj"));
}

// Retrieve reports a reset and then totals. A change to a summed column reports its cell and then
// totals. Any other change reports only its cell, and an equal value reports nothing.
TEST_F(DataViewTest, ListenersHearOfRowsCellsAndTotals) {
    insert("gj", "G1", "2024-12-01");
    ASSERT_EQ(tx.commit(), 0);
    struct Heard : engine::DataViewListener {
        std::vector<std::string> events;
        void rowsReset() override { events.push_back("reset"); }
        void cellsChanged(long first, long last, int column) override {
            events.push_back("cells " + std::to_string(first) + "-" + std::to_string(last) + "," +
                             std::to_string(column));
        }
        void totalsChanged() override { events.push_back("totals"); }
    } heard;
    DataStore ds("datawin_jk_gj");
    ds.addListener(&heard);
    ASSERT_EQ(retrieveRange(ds, "2024-12-01", "2024-12-31"), 1);
    ASSERT_EQ(ds.setitem(1, "jj", dec("2")), 1);  // summed: the totals move
    ASSERT_EQ(ds.setitem(1, "mc", text("耳环")), 1);  // not summed
    ASSERT_EQ(ds.setitem(1, "mc", text("耳环")), 1);  // the same value is no change
    EXPECT_EQ(heard.events, (std::vector<std::string>{"reset", "totals", "cells 1-1,5", "totals", "cells 1-1,1"}));
    // A missing row, an unknown column and an invalid calendar date are each refused with -1.
    EXPECT_EQ(ds.setitem(2, "mc", text("x")), -1);
    EXPECT_EQ(ds.setitem(1, "nosuch", text("x")), -1);
    EXPECT_EQ(ds.setitem(1, "jyrq", text("2024-02-30")), -1);

    // With no handler set, accepttext returns 1; once one is set, its result is returned.
    EXPECT_EQ(ds.accepttext(), 1);  // no grid: nothing being edited
    ds.setAcceptTextHandler([] { return -1; });
    EXPECT_EQ(ds.accepttext(), -1);
}

// A retrieve failing in the database keeps the rows already held, leaves -1 in sqlcode, and keeps
// the connection usable for another grid.
TEST_F(DataViewTest, FailedRetrieveKeepsTheRowsAndTheConnectionUsable) {
    insert("xql", "A001", "2024-12-01");
    ASSERT_EQ(tx.commit(), 0);
    DataStore inlaid("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(inlaid, "2024-12-01", "2024-12-31"), 1);
    ASSERT_EQ(tx.execute("DROP TABLE xql"), 0) << tx.sqlerrtext();
    ASSERT_EQ(tx.commit(), 0);

    EXPECT_EQ(retrieveRange(inlaid, "2024-12-01", "2024-12-31"), -1);
    // The operator's words, and the driver's (naming the table) apart for the details part.
    EXPECT_EQ(test::errorOf(inlaid), "检索数据失败。");
    // The operator message is generic, while problemDetails carries the driver's text naming the
    // table.
    EXPECT_NE(messages::problemDetails(inlaid.lastProblem()).find("xql"), std::string::npos);
    EXPECT_EQ(tx.sqlcode(), -1);
    EXPECT_EQ(inlaid.rowcount(), 1);
    DataStore pendant("datawin_jk_gj");
    // gj retrieves nothing here, and that is not an error.
    EXPECT_EQ(retrieveRange(pendant, "2024-12-01", "2024-12-31"), 0) << test::errorOf(pendant);
}

TEST_F(DataViewTest, ImportedRowsAreInsertedWithTheirKey) {
    // The pendant grid may not change a certificate number, but a new row needs one.
    const std::string path = test::workDir() + "/new-pendant.txt";
    std::string line = "G9\t吊坠";
    // Builds 24 tab-separated fields: zsh, mc, then empties, with the date in field 19. That date
    // reaches jyrq, as the check below shows.
    for (int i = 2; i < 24; ++i) line += i == 19 ? "\t2024-12-24 10:00:00" : "\t";
    { std::ofstream(path, std::ios::binary) << line << "\n"; }
    DataStore ds("datawin_jk_gj");
    ds.settransobject(tx);
    // An imported row counts as modified, and saving it inserts zsh although the gj grid cannot
    // update zsh.
    ASSERT_EQ(ds.importfile(path), 1) << test::errorOf(ds);
    EXPECT_TRUE(ds.isModified(1));
    ASSERT_EQ(ds.update(), 1) << test::errorOf(ds);
    ASSERT_EQ(tx.commit(), 0);
    EXPECT_EQ(scalar("SELECT mc FROM gj WHERE zsh = ?", "G9"), "吊坠");
    EXPECT_EQ(DateTime::parse(*scalar("SELECT jyrq FROM gj WHERE zsh = ?", "G9"))->toString(), "2024-12-24 10:00:00");
    ds.resetupdate();
    EXPECT_FALSE(ds.isModified(1));
}

// A decimal cell changes only for a different value: 1.80 is the 1.8 it
// holds, a text converts first, a null stays null. A real change keeps the
// retrieved value, marks the cell and moves the totals once.
TEST_F(DataViewTest, DecimalCellsChangeOnlyForADifferentValue) {
    // A value equal after conversion, or null over null, leaves the cell, its modified flag and
    // the listeners alone.
    insert("xql", "X1", "2024-06-01", {"jg", "xs"}, {ColumnType::Decimal, ColumnType::Decimal},
           {dec("1.25"), dec("1.8")});
    ASSERT_EQ(tx.commit(), 0);
    struct Heard : engine::DataViewListener {
        int cells = 0, totals = 0;
        void cellsChanged(long first, long last, int) override { cells += int(last - first + 1); }
        void totalsChanged() override { ++totals; }
    } heard;
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 1);
    // Added after the retrieve, so the reset and totals of the retrieve are not counted.
    ds.addListener(&heard);
    const engine::ColumnIndex jg(ds.def().columnIndex("jg")), xs(ds.def().columnIndex("xs")),
        zk(ds.def().columnIndex("zk"));
    struct Case { engine::ColumnIndex column; Value value; bool changes; };
    const Case cases[] = {
        {xs, dec("1.80"), false}, {xs, text(" 1.8"), false}, {zk, Value(), false}, {jg, dec("1.250"), false},
        {xs, dec("1.9"), true},   {jg, Value(), true},       {jg, dec("2.5"), true}, {zk, text("0.95"), true},
    };
    int cells = 0;
    for (const Case& c : cases) {
        // Only real changes add to the cell count.
        const Value before = ds.item(1, c.column);
        ASSERT_EQ(ds.setitem(1, c.column, c.value), 1) << asText(c.value).value_or("null");
        cells += c.changes;
        EXPECT_EQ(heard.cells, cells) << asText(c.value).value_or("null");
        // A cell is modified if this call changed it or if it already differed from its retrieved
        // value.
        EXPECT_EQ(ds.isModified(1, c.column), c.changes || ds.originalItem(1, c.column) != ds.item(1, c.column));
        if (!c.changes) { EXPECT_EQ(ds.item(1, c.column), before); }
    }
    // Only the two jg changes move totals; xs and zk changes report cells only.
    EXPECT_EQ(heard.totals, 2);  // jg to null and to 2.5
    // Original values stay as retrieved through every change.
    EXPECT_EQ(ds.originalItem(1, xs), dec("1.8"));
    EXPECT_EQ(ds.originalItem(1, jg), dec("1.25"));
    EXPECT_EQ(ds.originalItem(1, zk), Value());
    EXPECT_EQ(ds.item(1, zk), dec("0.95"));
    const Value jgTotal = ds.total(2);
    EXPECT_EQ(asText(jgTotal), "2.5");
    ds.removeListener(&heard);
}

// Columns named by a script follow the definition the view has now, and an
// unknown name in between does not disturb a known one.
TEST_F(DataViewTest, NamedColumnsFollowTheDefinition) {
    insert("xql", "X1", "2024-06-01", {"xs"}, {ColumnType::Decimal}, {dec("1.1")});
    insert("gj", "G1", "2024-06-01", {"xs"}, {ColumnType::Decimal}, {dec("2.2")});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 1);
    EXPECT_EQ(ds.getitemdecimal(1, "xs"), Decimal::parse("1.1"));
    // An unknown name is refused without affecting the known column set next.
    EXPECT_EQ(ds.setitem(1, "nosuch", dec("1")), -1);
    EXPECT_EQ(ds.setitem(1, "xs", dec("1.5")), 1);
    EXPECT_EQ(ds.item(1, engine::ColumnIndex(ds.def().columnIndex("xs"))), dec("1.5"));

    ds.setDataObject("datawin_jk_gj");
    // Checks that xs sits at a different index in the two definitions, so the lookups below really
    // follow the switch.
    ASSERT_NE(ds.def().columnIndex("xs"), engine::definition("datawin_jk_xql").columnIndex("xs"));
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 1);
    EXPECT_EQ(ds.getitemdecimal(1, "xs"), Decimal::parse("2.2"));
    EXPECT_EQ(ds.setitem(1, "xs", dec("3")), 1);
    EXPECT_EQ(ds.item(1, engine::ColumnIndex(ds.def().columnIndex("xs"))), dec("3"));
    EXPECT_EQ(ds.getitemstring(1, "zsh"), "G1");
}

// Several decimals of a row read at once give what reading each gives,
// nulls for a wrong row or column included.
TEST_F(DataViewTest, ReadingSeveralDecimalsMatchesReadingEach) {
    // Rows 0 and 2 and columns −1 and 99 are out of range. Every slot is preset to 7, so the test
    // shows each one is overwritten with what getitemdecimal gives, null included.
    insert("xql", "X1", "2024-06-01", {"jj", "zl", "fy"}, {ColumnType::Decimal, ColumnType::Decimal, ColumnType::Decimal},
           {dec("350.5"), dec("0.125"), Value()});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 1);
    const engine::ColumnIndex columns[] = {engine::ColumnIndex(ds.def().columnIndex("fy")),
                                           engine::ColumnIndex(ds.def().columnIndex("jj")), engine::ColumnIndex(-1),
                                           engine::ColumnIndex(ds.def().columnIndex("zl")), engine::ColumnIndex(99)};
    for (long row : {0L, 1L, 2L}) {
        NDecimal out[5] = {Decimal(7), Decimal(7), Decimal(7), Decimal(7), Decimal(7)};
        NDecimal* const into[] = {&out[0], &out[1], &out[2], &out[3], &out[4]};
        ds.getitemdecimals(row, columns, 5, into);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(out[i], ds.getitemdecimal(row, columns[i])) << row << " " << i;
    }
    NDecimal jj, fy;
    NDecimal* const into[] = {&fy, &jj};
    // A count of 2 reads only the first two columns, fy and jj.
    ds.getitemdecimals(1, columns, 2, into);
    EXPECT_EQ(jj, Decimal::parse("350.5"));
}

// A result is checked against its own column whatever its sign: a loss of
// eleven integer digits fits the profit's NUMERIC(15,4), one of twelve stops
// the pass at its row before anything of that row is stored.
TEST_F(DataViewTest, ComputeChecksNegativeResultsAgainstTheirColumns) {
    // computeInlaidRows stops at the first row whose result does not fit its column. It reports
    // the rows done and the failing row, and stores nothing of that row.
    const std::vector<std::string> cols = {"jj", "zl", "zk"};
    const std::vector<ColumnType> types(3, ColumnType::Decimal);
    insert("xql", "X1", "2024-06-01", cols, types, {dec("99999999999"), dec("1"), dec("0.0001")});
    insert("xql", "X2", "2024-06-02", cols, types, {dec("99999999999"), dec("10"), dec("0.0001")});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 2);
    const supplement::ComputeOutcome out = supplement::computeInlaidRows(ds);
    // Only row 1 is completed.
    EXPECT_EQ(out.rows, 1);
    EXPECT_EQ(out.failedRow, 2);
    EXPECT_EQ(out.failedColumn, "");
    // Row 1's negative sy, with eleven integer digits, fits and is stored.
    EXPECT_EQ(ds.getitemdecimal(1, "sy"), Decimal::parse("-99989999999"));
    // Row 2's jg stays null and the row is not modified.
    EXPECT_EQ(ds.getitemdecimal(2, "jg"), std::nullopt);
    EXPECT_FALSE(ds.isModified(2));
}

// A value set over a run of rows does what setitem does on each row in turn:
// converted once, rows already holding it left alone, the totals following,
// and a value that does not convert refused at the first row with nothing
// changed. Listeners hear once of the rows changed.
TEST_F(DataViewTest, SettingARunOfRowsMatchesSettingEachRow) {
    // Row 1 already holds xs 1.8, so setting " 1.80" over rows 1–3 changes only rows 2 and 3.
    const std::vector<ColumnType> types(2, ColumnType::Decimal);
    insert("xql", "X1", "2024-06-01", {"xs", "jg"}, types, {dec("1.8"), dec("1")});
    insert("xql", "X2", "2024-06-02", {"xs", "jg"}, types, {Value(), Value()});
    insert("xql", "X3", "2024-06-03", {"xs", "jg"}, types, {dec("2"), dec("2")});
    ASSERT_EQ(tx.commit(), 0);
    struct Heard : engine::DataViewListener {
        std::vector<std::string> events;
        void cellsChanged(long first, long last, int) override {
            events.push_back(std::to_string(first) + "-" + std::to_string(last));
        }
        void totalsChanged() override { events.push_back("totals"); }
    } heard;
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 3);
    ds.addListener(&heard);
    // Finds the total whose source column is jg, falling back to index 0 if none is found.
    const size_t jgTotal = [&] {
        for (size_t t = 0; t < ds.def().totals.size(); ++t)
            if (ds.def().totals[t].column == "jg") return t;
        return size_t(0);
    }();

    ASSERT_EQ(ds.setitems(1, 3, "xs", text(" 1.80")), 1);  // row 1 holds it already
    EXPECT_FALSE(ds.isModified(1));
    for (long r : {2L, 3L}) EXPECT_EQ(ds.getitemdecimal(r, "xs"), Decimal::parse("1.8")) << r;
    ASSERT_EQ(ds.setitems(2, 3, "jg", dec("10")), 1);
    // 1 + 10 + 10 = 21, at jg's two places.
    EXPECT_EQ(ds.total(jgTotal), dec("21.00"));
    // One event per run: "2-3" for xs, which is not summed, then "2-3" and a single "totals" for
    // jg.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"2-3", "2-3", "totals"}));

    heard.events.clear();
    // The failing row is reported as row 1 and no row changes.
    EXPECT_EQ(ds.setitems(1, 3, "jg", text("十")), -1);
    EXPECT_EQ(ds.lastProblem().row, 1);
    // Rows start at 1 and there are three, so 0–2, 2–4 and the reversed 3–2 are all refused.
    for (const auto& [first, last] : {std::pair{0L, 2L}, {2L, 4L}, {3L, 2L}}) EXPECT_EQ(ds.setitems(first, last, "jg", dec("1")), -1);
    EXPECT_EQ(ds.setitems(1, 3, "nosuch", dec("1")), -1);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(ds.getitemdecimal(1, "jg"), Decimal::parse("1"));

    // Nulls over the whole run bring the jg total to 0.00.
    ASSERT_EQ(ds.setitems(1, 3, "jg", Value()), 1);
    for (long r = 1; r <= 3; ++r) EXPECT_EQ(ds.getitemdecimal(r, "jg"), std::nullopt) << r;
    EXPECT_EQ(ds.total(jgTotal), dec("0.00"));
}

// Several decimals stored into one row give what storing each gives: a null
// clears its cell, an equal value changes nothing, a text column takes the
// decimal's text, and a wrong column stops the run there.
TEST_F(DataViewTest, StoringSeveralDecimalsMatchesStoringEach) {
    // Stores column by column and returns how many were handled before stopping.
    insert("xql", "X1", "2024-06-01", {"jg", "sj"}, {ColumnType::Decimal, ColumnType::Decimal},
           {dec("5"), dec("6")});
    ASSERT_EQ(tx.commit(), 0);
    DataStore ds("datawin_jk_xql");
    ASSERT_EQ(retrieveRange(ds, "2024-06-01", "2024-06-30"), 1);
    auto at = [&](const char* name) { return engine::ColumnIndex(ds.def().columnIndex(name)); };
    // 5.00 equals the stored 5 and marks nothing. The null clears sj. The text column bsmc takes
    // "7.5". Column −1 stops the run after four.
    const NDecimal jg = Decimal::parse("5.00"), sj, sy = Decimal::parse("-1.25"), name = Decimal::parse("7.5");
    const NDecimal* const values[] = {&jg, &sj, &sy, &name, &jg};
    const engine::ColumnIndex columns[] = {at("jg"), at("sj"), at("sy"), at("bsmc"), engine::ColumnIndex(-1)};
    EXPECT_EQ(ds.setitemdecimals(1, columns, 5, values), 4u);
    EXPECT_FALSE(ds.isModified(1, at("jg")));
    EXPECT_EQ(ds.getitemdecimal(1, "sj"), std::nullopt);
    EXPECT_EQ(ds.getitemdecimal(1, "sy"), Decimal::parse("-1.25"));
    EXPECT_EQ(ds.getitemstring(1, "bsmc"), "7.5");
    // sj's retrieved 6 stays as its original value.
    EXPECT_EQ(ds.originalItem(1, at("sj")), dec("6"));
    // A missing row stores nothing, returns 0 and reports row 2.
    EXPECT_EQ(ds.setitemdecimals(2, columns, 1, values), 0u);
    EXPECT_EQ(ds.lastProblem().row, 2);
}
