/*
 * Checks that date-times parse from the forms an import accepts and print in one canonical form,
 * that impossible dates, impossible times and malformed text yield an empty result, and that the
 * helper conversions and the GBK width count give the expected text and numbers.
 */
#include <gtest/gtest.h>

#include "runtime/values/datetime.h"
#include "runtime/values/value.h"

using namespace vandra;

TEST(DateTime, ParsesTheImportForms) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"2024-03-07 15:30:45", "2024-03-07 15:30:45"}, {"2024-03-07 15:30", "2024-03-07 15:30:00"},
        {"2024-03-07", "2024-03-07 00:00:00"}, {"2024/3/7 08:05:09", "2024-03-07 08:05:09"},
        {"2024-03-07 15:30:45.000", "2024-03-07 15:30:45"}, {"2024-02-29", "2024-02-29 00:00:00"},
    };
    for (const auto& c : cases) {
        auto v = DateTime::parse(c.in);
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(v->toString(), c.out);
    }
    // 2023-02-29 is refused while 2024-02-29 above is taken, so the leap-year rule is checked both
    // ways; 24:00:00 shows the hour must stay below 24.
    for (const char* bad : {"2024-13-01", "2023-02-29", "2024-13-45 99:00:00", "2024-01-01 24:00:00", "20240101",
                            "2024-01-01x", "", "2024-01/01", "abcd-ef-gh"})
        EXPECT_FALSE(DateTime::parse(bad)) << bad;
}

TEST(DateTime, Conversions) {
    EXPECT_EQ(integerToText(32768), "32768");
    EXPECT_EQ(numberToText00(3), "03");
    EXPECT_EQ(numberToText00(12), "12");
    EXPECT_EQ(textToDate("2004-03-07")->toString(), "2004-03-07");
    EXPECT_FALSE(textToDate("2004-3"));
    EXPECT_FALSE(textToDate("2004-03-07 10:00:00"));
    EXPECT_FALSE(dateTimeOf(std::nullopt, Time{}));
    EXPECT_EQ(dateTimeOf(Date{2024, 1, 31}, Time{23, 59, 59})->toString(), "2024-01-31 23:59:59");
}

TEST(Value, GbkWidthCountsChineseAsTwo) {
    // Each Chinese character counts as two and each ASCII character as one, so 未售出 is 6 and 18K金
    // is 3 + 2 = 5.
    EXPECT_EQ(gbkWidth("未售出"), 6u);
    EXPECT_EQ(gbkWidth("AB12"), 4u);
    EXPECT_EQ(gbkWidth("18K金"), 5u);
}
