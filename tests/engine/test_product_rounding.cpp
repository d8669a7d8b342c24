// The dialect's product of two stored decimals in whole hundredths, as the
// reports sum an item's cost: rounded half away from zero exactly as the
// program's own arithmetic does, on a database that keeps decimals as
// floating point too (420.5 * 1.23 is 517.215, a half, whose float lies below it).
#include <gtest/gtest.h>

#include <map>

#include "model/price.h"
#include "tests/support/testdb.h"

using namespace vandra;

TEST(ProductInHundredths, EqualsTheExactProductRoundedToTheFen) {
    test::connectFresh();
    const struct {
        const char *jj, *zl, *fen;
    } cases[] = {
        {"420.5", "1.23", "51722"},   {"-420.5", "1.23", "-51722"}, {"333.33", "1.5", "50000"},
        {"0.005", "1", "1"},          {"-0.005", "1", "-1"},        {"0.0001", "0.0001", "0"},
        {"1234.5", "0.125", "15431"}, {"2.0005", "1.5", "300"},      {"400", "5", "200000"},
        // Beyond ten million yuan the database's own rounding is taken.
        {"12345.6789", "987.6543", "1219326285"},
    };
    Transaction& tx = sqlca();
    int n = 0;
    for (const auto& c : cases) {
        const std::string zsh = "P" + std::to_string(n++);
        ASSERT_TRUE(test::insertRow(tx, "gj", {{"zsh", Value(zsh)}, {"jj", Value(*Decimal::parse(c.jj))},
                                               {"zl", Value(*Decimal::parse(c.zl))}}));
    }
    ASSERT_EQ(tx.commit(), 0);
    auto st = tx.prepare("SELECT zsh, " + tx.dialect().productInHundredths("jj", "zl") + " FROM gj ORDER BY zsh");
    ASSERT_EQ(st->execute(), 0) << tx.sqlerrtext();
    std::map<std::string, Decimal> got;
    while (st->fetch()) got[st->text(1).value_or("")] = *Decimal::parse(st->text(2).value_or("x"));
    st->closeCursor();
    n = 0;
    for (const auto& c : cases) {
        const std::string zsh = "P" + std::to_string(n++);
        ASSERT_TRUE(got.count(zsh));
        EXPECT_EQ(got[zsh], *Decimal::parse(c.fen)) << c.jj << " * " << c.zl << " gave " << got[zsh].toString();
        // The same as the sale's own cost in fen.
        EXPECT_EQ(got[zsh], model::itemCost(Decimal::parse(c.jj), Decimal::parse(c.zl)) * Decimal(100)) << c.jj;
    }
}
