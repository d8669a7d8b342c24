// The piece of a user's text that messages quote.
#include <gtest/gtest.h>

#include "runtime/values/excerpt.h"

using vandra::excerpt;

TEST(Excerpt, QuotesAtMostFortyCharactersWithoutSplittingOne) {
    const std::string forty(40, 'a');
    const std::string han40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "钻";
        return s;
    }();
    // The limit counts UTF-8 characters, not bytes: forty three-byte Han characters stay whole, a
    // four-byte character counts once, and longer text is cut to forty followed by an ellipsis.
    // NUL, tab, DEL and the trailing two-byte control each turn into one replacement character.
    struct Case { const char* name; std::string in, out; } cases[] = {
        {"empty", "", ""},
        {"short", "A001", "A001"},
        {"exactly forty", forty, forty},
        {"forty-one", forty + "b", forty + "…"},
        {"ten megabytes", std::string(10 << 20, 'x'), std::string(40, 'x') + "…"},
        {"forty Chinese characters", han40, han40},
        {"cut after the fortieth Chinese character", han40 + "石", han40 + "…"},
        {"four-byte character counts once", "\xF0\xA0\x80\x80" + std::string(39, 'a') + "b",
         "\xF0\xA0\x80\x80" + std::string(39, 'a') + "…"},
        {"controls shown as replacement characters", std::string("N1\0X\tY\x7F", 7) + "\xC2\x85",
         "N1\xEF\xBF\xBDX\xEF\xBF\xBDY\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(excerpt(c.in), c.out) << c.name;
}
