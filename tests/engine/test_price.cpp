// The price computation of both item classes, over exact decimals.
#include <gtest/gtest.h>

#include "supplement/price.h"

using vandra::Decimal;
using vandra::NDecimal;
using namespace vandra::supplement;

namespace {

// "" is an empty cell.
NDecimal N(const char* text) {
    // An empty string stands for an empty cell and gives null without parsing. Any other text that
    // Decimal::parse rejects is recorded as a test failure, naming the text, and the empty result
    // is returned.
    if (!*text) return std::nullopt;
    auto d = Decimal::parse(text);
    EXPECT_TRUE(d) << text;
    return d;
}

// Nulls print as "(null)" so a failure message tells an empty result from a zero one.
std::string show(const NDecimal& v) { return v ? v->toString() : "(null)"; }

// Checks jg, sj and sy in turn. An empty expected string demands a null; any other expected text
// demands a value equal to its parse.
void expectResult(const PriceResult& r, const char* jg, const char* sj, const char* sy, const std::string& name) {
    const std::pair<const NDecimal*, const char*> checks[] = {{&r.jg, jg}, {&r.sj, sj}, {&r.sy, sy}};
    const char* columns[] = {"jg", "sj", "sy"};
    for (int i = 0; i < 3; ++i) {
        const auto& [got, want] = checks[i];
        // The presence check comes first. The value comparison below only runs when both sides
        // hold a value, so a missing result gives one failure here and is never dereferenced.
        EXPECT_EQ(got->has_value(), *want != '\0') << name << " " << columns[i] << " = " << show(*got);
        // want is non-empty on this branch, so N(want) holds a value to dereference.
        if (*got && *want) { EXPECT_EQ(**got, *N(want)) << name << " " << columns[i] << " = " << show(*got); }
    }
    // The price and the selling price never carry more than two places.
    for (const NDecimal* v : {&r.jg, &r.sj})
        if (*v) { EXPECT_LE((*v)->normalized().scale(), 2) << name; }
}

// One pendant case: the five inputs jj, zl, fy, xs, zk and the expected jg, sj, sy, with "" in any
// field meaning an empty cell.
struct PendantCase {
    const char* name;
    const char *jj, *zl, *fy, *xs, *zk;
    const char *jg, *sj, *sy;
};

// Worked example traced: 100 × 2.5 = 250, plus 30 is 280, times 1.8 is 504 for jg. Times 0.9 gives
// 453.60 for sj, and 453.60 − 250 − 30 = 173.60 for sy. In the sixth case jg 1.0137 rounds to
// 1.01, and sj = 1.01 × 0.333 = 0.33633, which rounds to 0.34.
const PendantCase kPendant[] = {
    {"worked example", "100", "2.5", "30", "1.8", "0.9", "504.00", "453.60", "173.60"},
    {"three-place profit", "10.123", "3", "0.004", "", "", "30.37", "30.37", "-0.004"},
    {"all inputs empty", "", "", "", "", "", "0", "0", "0"},
    {"zero coefficient and discount count as 1", "100", "2", "10", "0", "0", "210", "210", "0"},
    {"negatives used as they are", "5", "2", "-1", "1.5", "-1", "13.5", "-13.5", "-22.5"},
    {"selling price from the rounded price; profit unrounded", "1", "0.333", "0.0049", "3", "0.333", "1.01", "0.34",
     "0.0051"},
    {"exact half rounds away from zero", "1.25", "1", "", "", "0.5", "1.25", "0.63", "-0.62"},
    {"negative exact half rounds away from zero", "-0.125", "1", "", "", "", "-0.13", "-0.13", "0"},
    {"no single-precision error at large amounts", "1.1", "10000000", "", "", "", "11000000", "11000000", "0"},
};

// The braced inputs follow the struct order jj, zl, fy, xs, zk, each empty text becoming null.
TEST(PendantPrice, TableOfCases) {
    for (const auto& c : kPendant)
        expectResult(pendantPrice({N(c.jj), N(c.zl), N(c.fy), N(c.xs), N(c.zk)}), c.jg, c.sj, c.sy, c.name);
}

struct InlaidCase {
    const char* name;
    const char *jj, *zl, *shj, *shz, *fy, *xs, *zk;
    const char *jg, *sj, *sy;
};

// Stone term traced: 300 × 5.25 = 1575 and 1200 × 0.35 = 420, plus 50 is 2045, times 1.5 is
// 3067.50. Times 0.95 gives 2914.125, which rounds to 2914.13, and 2914.13 − 1575 − 420 − 50 =
// 869.13. Unlike the pendant table, an empty zk here leaves sj and sy null.
const InlaidCase kInlaid[] = {
    {"worked example without stone", "100", "2.5", "", "", "30", "1.8", "0.9", "504.00", "453.60", "173.60"},
    {"empty discount leaves selling price and profit empty", "10.123", "3", "", "", "0.004", "", "", "30.37", "", ""},
    {"all inputs empty", "", "", "", "", "", "", "", "0", "", ""},
    {"zero coefficient and discount count as 1", "100", "2", "", "", "10", "0", "0", "210", "210", "0"},
    {"stone term", "300", "5.25", "1200", "0.35", "50", "1.5", "0.95", "3067.50", "2914.13", "869.13"},
    {"gold and stone rounded separately in the profit", "1", "0.005", "1", "0.005", "", "", "1", "0.01", "0.01",
     "-0.01"},
    {"stone price without stone weight counts 0", "10", "1", "500", "", "", "", "1", "10", "10", "0"},
    {"stone weight without stone price counts 0", "10", "1", "", "0.8", "", "", "1", "10", "10", "0"},
    {"negatives used as they are", "5", "2", "-4", "1", "", "2", "1", "12", "12", "6"},
    {"exact half rounds away from zero", "0.125", "1", "", "", "", "", "1", "0.13", "0.13", "0"},
};

TEST(InlaidPrice, TableOfCases) {
    for (const auto& c : kInlaid)
        expectResult(inlaidPrice({N(c.jj), N(c.zl), N(c.shj), N(c.shz), N(c.fy), N(c.xs), N(c.zk)}), c.jg, c.sj,
                     c.sy, c.name);
}

// Every input is the same large value, so the products pass the decimal range; both functions must
// throw DecimalOverflow.
TEST(Price, ResultBeyondDecimalRangeIsReportedNotWrapped) {
    const NDecimal huge = N("99999999999.9999");
    EXPECT_THROW(pendantPrice({huge, huge, huge, huge, huge}), vandra::DecimalOverflow);
    EXPECT_THROW(inlaidPrice({huge, huge, huge, huge, huge, huge, huge}), vandra::DecimalOverflow);
}

}  // namespace

// The cost a sale records: gold and stone at their purchase prices, each
// product rounded as the profit counts it, so that for a priced item
// selling price − profit − other costs is exactly the cost.
TEST(ItemCost, GoldPlusStoneAsTheProfitCountsThem) {
    struct Case {
        const char *jj, *zl, *shj, *shz, *cost;
    } cases[] = {
        {"100", "2.5", "", "", "250"},            // pendant: gold only
        {"420.5", "3.456", "800", "0.12", "1549.25"},  // 1453.248 → 1453.25, 96
        {"10.123", "3", "0.005", "1", "30.38"},   // 30.369 → 30.37, 0.005 → 0.01
        {"", "", "", "", "0"},                     // nothing known costs nothing
        {"", "2", "300", "", "0"},                 // a missing price or weight counts as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemCost(N(c.jj), N(c.zl), N(c.shj), N(c.shz)), *N(c.cost)) << c.jj << " " << c.zl;
        const PriceResult r = inlaidPrice({N(c.jj), N(c.zl), N(c.shj), N(c.shz), N("7"), N("1.3"), N("0.9")});
        // With fy 7, xs 1.3 and zk 0.9, sj is never null. The difference sj − sy − 7 must equal
        // itemCost for every case, the all-empty one included, where both are 0.
        EXPECT_EQ(*(r.sj - r.sy - N("7")), itemCost(N(c.jj), N(c.zl), N(c.shj), N(c.shz))) << c.jj;
    }
}
