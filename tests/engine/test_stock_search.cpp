// The stock search's SQL on a real database: a number's start is matched
// literally (LIKE wildcards and the escape character typed by the operator
// match only themselves, case counts, Chinese prefixes work), and the
// searches are answered from the key and jyrq indexes of both item tables,
// not by reading them whole.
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

TEST_F(StockSearch, SearchesUseTheIndexesOfBothTables) {
    Transaction& tx = sqlca();
    const bool postgres = test::driver() == test::Driver::PostgreSQL;
    auto criteria = [](const char* number, bool startsWith, const char* from) {
        model::SearchCriteria c;
        c.certificate = number;
        c.startsWith = startsWith;
        if (*from) c.from = *DateTime::parse(from);
        return c;
    };
    const struct {
        model::SearchCriteria criteria;
        const char *gjIndex, *xqlIndex;  // on SQLite; PostgreSQL names its key indexes *_pkey
    } cases[] = {
        {criteria("ZS0001", true, ""), "sqlite_autoindex_gj_1", "sqlite_autoindex_xql_1"},
        {criteria("ZS0001", false, ""), "sqlite_autoindex_gj_1", "sqlite_autoindex_xql_1"},
        {criteria("", false, "2024-03-01"), "gj_jyrq", "xql_jyrq"},
    };
    for (const auto& c : cases) {
        if (postgres) ASSERT_EQ(tx.execute("SET enable_seqscan = off"), 0) << tx.sqlerrtext;
        const engine::Query q = model::searchQuery(c.criteria, tx.dialect());
        auto st = tx.prepare((postgres ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + q.sql);
        ASSERT_EQ(st->execute(q.types, q.params), 0) << tx.sqlerrtext;
        std::string plan;
        while (st->fetch()) plan += st->text(postgres ? 1 : 4).value_or("") + "\n";
        st->closeCursor();
        const std::string gj = postgres && c.gjIndex[0] == 's' ? "gj_pkey" : c.gjIndex;
        const std::string xql = postgres && c.xqlIndex[0] == 's' ? "xql_pkey" : c.xqlIndex;
        EXPECT_NE(plan.find(gj), std::string::npos) << q.sql << "\n" << plan;
        EXPECT_NE(plan.find(xql), std::string::npos) << q.sql << "\n" << plan;
        // Neither table is read whole.
        EXPECT_EQ(plan.find(postgres ? "Seq Scan" : "SCAN gj\n"), std::string::npos) << plan;
        EXPECT_EQ(plan.find(postgres ? "Seq Scan" : "SCAN xql\n"), std::string::npos) << plan;
        ASSERT_EQ(tx.rollback(), 0);
    }
}
