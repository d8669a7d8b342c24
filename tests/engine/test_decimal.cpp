/*
 * Checks the fixed-point decimal type: parsing signed, padded, fractional and exponent forms with
 * rounding beyond 28 places, rounding half away from zero, exact arithmetic, overflow thrown as an
 * exception, precision-and-scale fit checks, and null propagation through the nullable form. The
 * cases compare printed text, and printing keeps the places a value was given, as "+12.50" to
 * "12.50" shows, while equality ignores them, as 1.50 == 1.5 shows.
 */
#include <gtest/gtest.h>

#include "runtime/values/decimal.h"

using vandra::Decimal;
using vandra::NDecimal;

namespace {
// Dereferences the parse result without a check, so only text known to parse may be passed.
Decimal d(const char* s) { return *Decimal::parse(s); }
}  // namespace

TEST(Decimal, ParsesAndPrints) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"0", "0"}, {"0.532", "0.532"}, {"-0.004", "-0.004"}, {"+12.50", "12.50"}, {" 7 ", "7"},
        {"5.0e-05", "0.00005"}, {"1.5E2", "150"}, {"12345678901234.5678", "12345678901234.5678"},
        {".5", "0.5"}, {"00012", "12"},
        // Beyond 28 places the value is rounded to 28, half away from zero, even
        // when 38 digits are dropped at once.
        {"99999999999999999999999999999999999999e-66", "0.0000000000000000000000000001"},
        {"-99999999999999999999999999999999999999e-66", "-0.0000000000000000000000000001"},
        {"5e-29", "0.0000000000000000000000000001"}, {"4e-29", "0"},
    };
    for (const auto& c : cases) {
        auto v = Decimal::parse(c.in);
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(v->toString(), c.out) << c.in;
    }
    for (const char* bad : {"", "-", "abc", "1,000", "1.2.3", "1e", "12a", "1e999", "--1"})
        EXPECT_FALSE(Decimal::parse(bad)) << bad;
}

TEST(Decimal, RoundsHalfAwayFromZero) {
    struct Case { const char* in; int places; const char* out; } cases[] = {
        {"30.373", 2, "30.37"}, {"0.125", 2, "0.13"}, {"-0.125", 2, "-0.13"}, {"0.124999", 2, "0.12"},
        {"2.5", 0, "3"}, {"-2.5", 0, "-3"}, {"453.6", 2, "453.6"}, {"0.005", 2, "0.01"}, {"-0.005", 2, "-0.01"},
        {"0.0049", 2, "0.00"}, {"9.995", 2, "10.00"},
    };
    // 9.995 at 2 places carries into a new digit and gives 10.00, and 453.6 keeps its one place,
    // so round does not pad; toFixed below does.
    for (const auto& c : cases) EXPECT_EQ(d(c.in).round(c.places).toString(), c.out) << c.in;
    EXPECT_EQ(d("504").toFixed(2), "504.00");
    EXPECT_EQ(d("30.373").toFixed(3), "30.373");
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), "0.3");
    EXPECT_EQ((d("100") * d("2.5") + d("30")).toPlainString(), "280");
    EXPECT_EQ((d("280") * d("1.8")).toPlainString(), "504");
    EXPECT_EQ((d("30.37") - d("30.37") - d("0.004")).toString(), "-0.004");
    EXPECT_EQ((d("1.1") * d("1.1")).toString(), "1.21");
    EXPECT_LT(d("-1"), d("0.5"));
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_GT(d("99999999999999999999999999999999999"), d("0.0000000000000000000001"));
}

TEST(Decimal, OverflowIsReported) {
    const Decimal big = d("99999999999999999999999999999999999999");
    EXPECT_THROW(big + Decimal(1), vandra::DecimalOverflow);
    EXPECT_THROW(big * Decimal(10), vandra::DecimalOverflow);
    // fits(15, 4) allows 11 integer digits and 4 fraction digits: 12345678901.1234 fits, 12
    // integer digits or a nonzero fifth place does not, and 1.50000 fits 2 places because its
    // trailing zeros are not counted.
    EXPECT_TRUE(d("12345678901.1234").fits(15, 4));
    EXPECT_FALSE(d("123456789012.1").fits(15, 4));
    EXPECT_FALSE(d("1.00001").fits(15, 4));
    EXPECT_TRUE(d("1.50000").fits(15, 2));
}

TEST(Decimal, NullInNullOut) {
    const NDecimal null, one = Decimal(1);
    EXPECT_FALSE(null + one);
    EXPECT_FALSE(one * null);
    EXPECT_FALSE(one - null);
    EXPECT_FALSE(vandra::round(null, 2));
    // Comparing with null gives null rather than false, and isTrue reads that null as false.
    EXPECT_FALSE(vandra::equals(null, Decimal(0)));
    EXPECT_FALSE(vandra::isTrue(vandra::equals(null, Decimal(0))));
    EXPECT_TRUE(vandra::isTrue(vandra::equals(Decimal(0), *Decimal::parse("0.00"))));
}
