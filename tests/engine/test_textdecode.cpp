// GBK both ways, through iconv here and the system's code pages on Windows
// (the same program runs under Wine in scripts/windows_check.sh): decoding a
// line of an import file, and the characters a GBK column can hold.
#include <gtest/gtest.h>

#include "engine/textdecode.h"
#include "values/gbkchars.h"

using vandra::engine::FileEncoding;
using vandra::engine::LineDecoder;

TEST(LineDecoder, GbkLinesDecodeAlikeOnEveryPlatform) {
    const struct {
        const char* name;
        std::string gbk;
        const char* utf8;  // nullptr: the bytes are invalid
    } cases[] = {
        {"plain ASCII", "GIA 2141438172\t0.532", "GIA 2141438172\t0.532"},
        {"Chinese", "\xcc\xec\xc8\xbb\xd7\xea\xca\xaf", "\xe5\xa4\xa9\xe7\x84\xb6\xe9\x92\xbb\xe7\x9f\xb3"},  // 天然钻石
        {"GBK beyond GB2312", "\x81\x40", "\xe4\xb8\x82"},                                                   // 丂
        {"pinyin letter", "\xa8\xa6", "\xc3\xa9"},                                                            // é
        {"mixed with tabs", "1\t\xd4\xb2\xd0\xce\tH", "1\t\xe5\x9c\x86\xe5\xbd\xa2\tH"},                   // 圆形
        {"empty", "", ""},
        {"lead byte at the end", "abc\xd6", nullptr},
        {"invalid trail byte", "\xd6\x7f", nullptr},
        {"0xFF", "\xff\xfe", nullptr},
    };
    LineDecoder decoder(FileEncoding::Gbk);
    for (const auto& c : cases) {
        std::string out = "left over";
        const bool ok = decoder.decode(c.gbk, out);
        EXPECT_EQ(ok, c.utf8 != nullptr) << c.name;
        if (ok && c.utf8) EXPECT_EQ(out, c.utf8) << c.name;
    }
    // A refused line leaves the decoder fit for the next one.
    std::string out;
    EXPECT_TRUE(decoder.decode("\xd6\xd0", out));
    EXPECT_EQ(out, "\xe4\xb8\xad");  // 中
}

TEST(GbkCharacters, FirstCharacterGbkCannotHold) {
    const struct {
        const char* name;
        const char* utf8;
        const char* first;  // nullptr: GBK holds all of it
    } cases[] = {
        {"ASCII and Chinese", "GIA \xe5\xa4\xa9\xe7\x84\xb6", nullptr},
        {"the euro sign", "\xe2\x82\xac", nullptr},
        {"a pinyin letter", "\xc3\xa9", nullptr},
        {"Hangul", "a\xed\x95\x9c", "\xed\x95\x9c"},
        {"beyond the BMP", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"the Private Use Area", "\xee\x80\x80", "\xee\x80\x80"},  // code page 936 maps its user-defined area there
    };
    for (const auto& c : cases) {
        const auto first = vandra::firstNonGbkCharacter(c.utf8);
        EXPECT_EQ(first.has_value(), c.first != nullptr) << c.name;
        if (first && c.first) EXPECT_EQ(*first, c.first) << c.name;
    }
}
