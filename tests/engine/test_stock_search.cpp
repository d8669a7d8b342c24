// The stock search's SQL on a real database: a number's start is matched
// literally (LIKE wildcards and the escape character typed by the operator
// match only themselves, case counts, Chinese prefixes work), a part of the
// name whatever the case of its Latin letters, and the searches are answered
// from indexes of both item tables, not by reading them whole.
#include <gtest/gtest.h>

#include <set>

#include "runtime/engine/dataview.h"
#include "model/definitions.h"
#include "model/stock_search.h"
#include "tests/support/problems.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

std::set<std::string> found(const model::SearchCriteria& criteria) {
    engine::DataStore store(model::kStockSearchDefinition);
    store.settransobject(sqlca());
    const engine::Query q = model::searchQuery(criteria, sqlca().dialect());
    EXPECT_GE(store.retrieveQuery(q), 0) << test::errorOf(store);
    std::set<std::string> out;
    for (long r = 1; r <= store.rowcount(); ++r)
        out.insert(*store.getitemstring(r, "lb") + ":" + *store.getitemstring(r, "zsh"));
    return out;
}

class StockSearch : public ::testing::Test {
protected:
    void SetUp() override {
        model::registerDefinitions();
        test::connectFresh();
    }
};

}  // namespace

TEST_F(StockSearch, NumberStartIsTakenLiterally) {
    for (const char* zsh : {"A%1", "AB1", "A_1", "A\\1", "a1", "证书1", "证书2", "证乙", "诂1", "Z\x7f"})
        ASSERT_TRUE(test::insertRow(sqlca(), "gj", {{"zsh", Value(std::string(zsh))}}));
    ASSERT_TRUE(test::insertRow(sqlca(), "xql", {{"zsh", Value(std::string("A%2"))}}));
    ASSERT_EQ(sqlca().commit(), 0);
    const struct {
        const char* prefix;
        std::set<std::string> expected;
    } cases[] = {
        {"A%", {"gj:A%1", "xql:A%2"}},
        {"A_", {"gj:A_1"}},
        {"A\\", {"gj:A\\1"}},
        {"A", {"gj:A%1", "gj:AB1", "gj:A_1", "gj:A\\1", "xql:A%2"}},
        {"a", {"gj:a1"}},
        {"证书", {"gj:证书1", "gj:证书2"}},
        {"证", {"gj:证书1", "gj:证书2", "gj:证乙"}},
        {"Z\x7f", {"gj:Z\x7f"}},
        {"%", {}},
        {"_", {}},
    };
    for (const auto& c : cases) {
        model::SearchCriteria criteria;
        criteria.certificate = c.prefix;
        criteria.startsWith = true;
        EXPECT_EQ(found(criteria), c.expected) << c.prefix;
    }
}

// A part of the name matches wherever it stands, the letters A-Z in either
// case, wildcards and the escape character only as themselves.
TEST_F(StockSearch, NamePartIgnoresTheCaseOfLatinLetters) {
    const struct {
        const char *table, *column, *zsh, *name;
    } items[] = {
        {"gj", "mc", "G1", "Ring 玉坠"}, {"gj", "mc", "G2", "GOLD RING"}, {"gj", "mc", "G3", "吊坠"},
        {"gj", "mc", "G4", "Rung"},      {"xql", "bsmc", "X1", "ring蓝宝石"}, {"xql", "bsmc", "X2", "100%金"},
        {"xql", "bsmc", "X3", "a\\b_c"},
    };
    for (const auto& i : items)
        ASSERT_TRUE(test::insertRow(sqlca(), i.table, {{"zsh", Value(std::string(i.zsh))},
                                                       {i.column, Value(std::string(i.name))}}));
    ASSERT_EQ(sqlca().commit(), 0);
    const struct {
        const char* name;
        std::set<std::string> expected;
    } cases[] = {
        {"ring", {"gj:G1", "gj:G2", "xql:X1"}},
        {"RING", {"gj:G1", "gj:G2", "xql:X1"}},
        {"rInG 玉", {"gj:G1"}},
        {"gold", {"gj:G2"}},
        {"坠", {"gj:G1", "gj:G3"}},
        {"R_ng", {}},
        {"%", {"xql:X2"}},
        {"\\b_", {"xql:X3"}},
        {"B_C", {"xql:X3"}},
    };
    for (const auto& c : cases) {
        model::SearchCriteria criteria;
        criteria.name = c.name;
        EXPECT_EQ(found(criteria), c.expected) << c.name;
    }
}

TEST_F(StockSearch, SearchesUseTheIndexesOfBothTables) {
    Transaction& tx = sqlca();
    auto criteria = [](const char* number, bool startsWith, const char* from) {
        model::SearchCriteria c;
        c.certificate = number;
        c.startsWith = startsWith;
        if (*from) c.from = *DateTime::parse(from);
        return c;
    };
    const struct {
        model::SearchCriteria criteria;
        const char* index;  // the index both tables are searched by, when not their key's
    } cases[] = {
        {criteria("ZS0001", true, ""), nullptr},
        {criteria("ZS0001", false, ""), nullptr},
        {criteria("", false, "2024-03-01"), "_jyrq"},
    };
    for (const auto& c : cases) {
        const engine::Query q = model::searchQuery(c.criteria, tx.dialect());
        const std::vector<std::string> plan = test::queryPlan(tx, q.sql, q.types, q.params);
        std::string steps;
        for (const auto& step : plan) steps += step + "\n";
        // Neither table is read whole: each is searched through an index.
        for (const std::string table : {"gj", "xql"}) {
            EXPECT_FALSE(test::readsWhole(tx, plan, table)) << table << ": " << q.sql << "\n" << steps;
            if (c.index) {
                EXPECT_NE(steps.find(table + c.index), std::string::npos) << q.sql << "\n" << steps;
            }
        }
        ASSERT_EQ(tx.rollback(), 0);
    }
    // A part of a name can only be looked for row by row: the plan says so.
    model::SearchCriteria byName;
    byName.name = "坠";
    const engine::Query q = model::searchQuery(byName, tx.dialect());
    const std::vector<std::string> plan = test::queryPlan(tx, q.sql, q.types, q.params);
    for (const std::string table : {"gj", "xql"}) EXPECT_TRUE(test::readsWhole(tx, plan, table)) << table;
    ASSERT_EQ(tx.rollback(), 0);
}
