/*
 * Checks the schema that model::createMissingTables builds, against a real test database: each
 * table's columns in stored order, that an existing table keeps its shape, that several
 * connections racing on an empty database all succeed, and that date ranges and case-blind number
 * lookups are planned through their indexes rather than whole-table reads. storedColumns reads
 * column names from the result metadata of an empty query.
 */
#include <gtest/gtest.h>

#include <thread>

#include "runtime/db/catalog.h"
#include "runtime/engine/definition.h"
#include "model/definitions.h"
#include "model/schema.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

// Column names of a table in stored order, as the database reports them.
std::vector<std::string> storedColumns(Transaction& tx, const std::string& table) {
    // The condition 1 = 0 yields no rows but still gives the result set's column metadata, so
    // columns are described without reading any table data.
    auto st = tx.prepare("SELECT * FROM " + table + " WHERE 1 = 0");
    EXPECT_EQ(st->execute(), 0) << tx.sqlerrtext();
    std::vector<std::string> names;
    // ODBC numbers result columns from 1, so i runs from 1 up to and including columnCount.
    for (int i = 1; i <= st->columnCount(); ++i) {
        SQLCHAR name[128];
        SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(st->handle(), SQLUSMALLINT(i), name, sizeof name, &len, &type, &size, &digits, &nullable);
        names.emplace_back(reinterpret_cast<char*>(name));
    }
    // The cursor is closed before returning so that no open result set from this statement is left
    // on the transaction.
    st->closeCursor();
    return names;
}

}  // namespace

TEST(Schema, TenTablesWithTheirColumnsInOrder) {
    test::connectFresh();
    const std::map<std::string, std::string> expected = {
        {"gj", "zsh mc pm cl hl jj zl fy xs jg zk sj sy bzh cm cz cd sb jhsj jyrq scsj jxs gjzl sc"},
        {"xql", "zsh mc pm cl hl bzh1 bzh2 cm cz cd sb jxs qkh jd drxh jj zl shj shz fy xs jg zk sj sy sc jyrq "
                "scsj bz bsmc jhsj"},
        {"zs_zs", "dy zsh jdjg zl xz ys jd tkb tsb gjsjc cxm bz jdz fzr jyrq pzdj xcd syh"},
        {"zs_bs", "dy zsh jdjg zl xz ys pgjc fdgc bz jdz fzr cxm jyrq fgjjc syh"},
        {"clmc", "mc hl jj"}, {"hlmc", "hl"}, {"mcmc", "mc"}, {"pmmc", "pm"},
        {"sccj", "cm cz cd pp"}, {"jxs", "mc dz lxr dh"},
    };
    // Comparing against model::tables() first means a table added to the model without an entry in
    // expected fails here.
    ASSERT_EQ(model::tables().size(), expected.size());
    for (const auto& [name, columns] : expected) {
        std::string got;
        // Names are joined with single spaces, e.g. {"mc", "hl", "jj"} becomes "mc hl jj", the
        // form used in expected.
        for (const auto& c : storedColumns(sqlca(), name)) got += (got.empty() ? "" : " ") + c;
        EXPECT_EQ(got, columns) << name;
    }
}

TEST(Schema, ExistingTablesAreLeftAlone) {
    test::freshDatabase();
    Transaction& tx = sqlca();
    // The connection parameters are set by hand here because freshDatabase is followed by an
    // explicit connect.
    tx.dbparm = test::connectParams();
    ASSERT_EQ(tx.connect(), 0);
    // pmmc is made by hand with an extra column and a row before createMissingTables runs; the
    // check that follows expects {"pm", "extra"}, so the existing table is neither dropped nor
    // reshaped.
    ASSERT_EQ(tx.execute("CREATE TABLE pmmc (pm VARCHAR(10) PRIMARY KEY, extra VARCHAR(5))"), 0);
    ASSERT_EQ(tx.execute("INSERT INTO pmmc (pm, extra) VALUES ('p', 'e')"), 0);
    ASSERT_EQ(tx.commit(), 0);
    ASSERT_EQ(model::createMissingTables(tx), 0) << tx.sqlerrtext();
    EXPECT_EQ(storedColumns(tx, "pmmc"), (std::vector<std::string>{"pm", "extra"}));
    bool exists = false;
    // xql did not exist beforehand, so finding it shows that missing tables are still created next
    // to the existing one.
    EXPECT_TRUE(tableExists(tx, "xql", exists).ok() && exists);
    ASSERT_EQ(model::createMissingTables(tx), 0);  // a second run changes nothing
}

// Copies of the program started together on an empty database all start:
// the one that loses the race waits and finds the tables made.
TEST(Schema, CopiesStartedTogetherOnAnEmptyDatabaseAllCreateOrFindTheTables) {
    test::freshDatabase();
    // Each copy gets its own Transaction and connection, so the threads share no connection.
    constexpr int kCopies = 3;
    std::vector<std::unique_ptr<Transaction>> copies;
    for (int i = 0; i < kCopies; ++i) {
        copies.push_back(std::make_unique<Transaction>());
        test::connectOther(*copies.back());
    }
    // Slots start at -2, a value distinct from 0 and -1, so a thread that never stored its result
    // still fails the check.
    std::vector<int> results(kCopies, -2);
    std::vector<std::string> texts(kCopies);
    std::vector<std::thread> threads;
    for (int i = 0; i < kCopies; ++i)
        threads.emplace_back([&, i] {
            results[size_t(i)] = model::createMissingTables(*copies[size_t(i)]);
            texts[size_t(i)] = copies[size_t(i)]->sqlerrtext();
        });
    // All threads are joined before any result is read.
    for (auto& t : threads) t.join();
    for (int i = 0; i < kCopies; ++i) EXPECT_EQ(results[size_t(i)], 0) << texts[size_t(i)];
    bool exists = false;
    EXPECT_TRUE(tableExists(*copies[0], "xql", exists).ok() && exists);
}

// The inspection-date range of the item grids is answered from the jyrq index
// on either database, not by reading the whole table.
TEST(Schema, InspectionDateRangesUseTheIndex) {
    // The definitions are registered so that engine::definition can look them up by name.
    model::registerDefinitions();
    test::connectFresh();
    Transaction& tx = sqlca();
    for (const char* name : {"datawin_jk_gj", "datawin_jk_xql"}) {
        const engine::Definition& def = engine::definition(name);
        const std::string select = engine::selectSql(def, tx.dialect());
        // The plan is taken with two DateTime bounds, 2024-03-01 and 2024-03-31, bound in place of
        // the select's parameters.
        const std::vector<std::string> plan =
            test::queryPlan(tx, select, {ColumnType::DateTime, ColumnType::DateTime},
                            {Value(*DateTime::parse("2024-03-01")), Value(*DateTime::parse("2024-03-31"))});
        std::string steps;
        for (const auto& step : plan) steps += step + "\n";
        // The index is expected under the definition's table name followed by _jyrq.
        EXPECT_NE(steps.find(def.table + "_jyrq"), std::string::npos) << name << ":\n" << steps;
        EXPECT_FALSE(test::readsWhole(tx, plan, def.table)) << name << ":\n" << steps;
        // Each plan is followed by a rollback, so every definition is checked from a clean
        // transaction.
        ASSERT_EQ(tx.rollback(), 0);
    }
}

// A certificate number typed in either case is found by an index lookup,
// also on a database made before those indexes: the next start adds them.
TEST(Schema, CaseBlindNumberLookupsUseTheirIndexes) {
    test::connectFresh();
    Transaction& tx = sqlca();
    for (const auto& index : model::caseBlindIndexes())
        ASSERT_EQ(tx.execute("DROP INDEX " + index.name), 0) << tx.sqlerrtext();  // as an older version left it
    ASSERT_EQ(tx.commit(), 0);
    ASSERT_EQ(model::createMissingTables(tx), 0) << tx.sqlerrtext();
    // The second run must succeed with every index already present.
    ASSERT_EQ(model::createMissingTables(tx), 0) << tx.sqlerrtext();  // present now: left alone

    for (const auto& index : model::caseBlindIndexes()) {
        // The dialect's condition comes with its own types and parameters; they are copied so that
        // the leading-column conditions can be appended after them.
        const BoundCondition same = tx.dialect().equalsIgnoringCase(index.column, "zs24050602");
        std::string sql = "SELECT " + index.column + " FROM " + index.table + " WHERE " + same.sql;
        std::vector<ColumnType> types = same.types;
        std::vector<Value> params = same.params;
        // Each leading column gets an equality bound to Decimal 1, so an index whose leading
        // columns come before the searched column can still be used.
        for (const auto& leading : index.leading) {
            sql += " AND " + leading + " = ?";
            types.push_back(ColumnType::Decimal);
            params.push_back(Value(Decimal(1)));
        }
        const std::vector<std::string> plan = test::queryPlan(tx, sql, types, params);
        std::string steps;
        for (const auto& step : plan) steps += step + "\n";
        EXPECT_NE(steps.find(index.name), std::string::npos) << sql << ":\n" << steps;
        EXPECT_FALSE(test::readsWhole(tx, plan, index.table)) << sql << ":\n" << steps;
        ASSERT_EQ(tx.rollback(), 0);
    }
}
