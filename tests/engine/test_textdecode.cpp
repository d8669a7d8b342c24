// GBK both ways, through iconv here and the system's code pages on Windows
// (the same program runs under Wine in scripts/windows_check.sh): decoding a
// line of an import file, and the characters a GBK column can hold.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/engine/textdecode.h"
#include "runtime/values/gbkchars.h"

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

TEST(LineDecoder, EveryTwoByteCharacterReadsAsInAFourByteLine) {
    // A four-byte character (U+0080) makes the decoder hand the whole input to
    // the platform's converter; without one, ASCII and two-byte characters may
    // take a quicker way. Both must agree on every pair of bytes, valid or not.
    const std::string fourByte = "\x81\x30\x81\x30";
    LineDecoder decoder(FileEncoding::Gbk);
    std::string tail;
    if (!decoder.decode(fourByte, tail)) GTEST_SKIP() << "the system's GBK code page has no four-byte characters";
    ASSERT_EQ(tail, "\xc2\x80");
    int differing = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x30; trail <= 0xFF; ++trail) {
            const std::string pair = {'a', char(lead), char(trail), 'b'};
            std::string quick, full;
            const bool quickOk = decoder.decode(pair, quick), fullOk = decoder.decode(pair + fourByte, full);
            if (quickOk != fullOk || (quickOk && quick + tail != full)) {
                ADD_FAILURE() << std::hex << "bytes " << lead << " " << trail;
                if (++differing == 5) return;
            }
        }
}

TEST(LineDecoder, ManyLinesAtOnceReadAsLineByLine) {
    // Lines of ASCII, two- and four-byte characters, tabs and CRLF, decoded as
    // one run and one by one; a byte invalid in GBK fails the run.
    const char* pieces[] = {"GIA 2141", "\t", "\xd4\xb2\xd0\xce", "\x81\x40", "\x81\x39\xee\x39" /* 㐀 */,
                            "\xa8\xa6", "0.532", "\r", "\xb0\xa1" /* 啊 */, "\x94\x39\xfc\x36" /* 😀 */};
    uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::string fourByte;
    const bool fourByteRead = LineDecoder(FileEncoding::Gbk).decode("\x81\x30\x81\x30", fourByte);
    for (const bool fourByteCharacters : {false, true}) {
        if (fourByteCharacters && !fourByteRead) continue;  // Windows without code page 54936 reads GBK only
        std::string run;
        for (int line = 0; line < 200; ++line) {
            for (int n = int(next() % 12); n > 0; --n) {
                const size_t piece = next() % (fourByteCharacters ? 10 : 9);
                if (fourByteCharacters || piece != 4) run += pieces[piece];
            }
            run += line % 3 ? "\n" : "\r\n";
        }
        LineDecoder decoder(FileEncoding::Gbk);
        std::string expected, decodedLine;
        for (size_t at = 0; at < run.size();) {
            const size_t end = run.find('\n', at);
            ASSERT_TRUE(decoder.decode(std::string_view(run).substr(at, end - at), decodedLine));
            expected += decodedLine + "\n";
            at = end + 1;
        }
        std::string buffer;
        std::string_view text;
        ASSERT_TRUE(decoder.decodeLines(run, buffer, text)) << fourByteCharacters;
        EXPECT_EQ(text, expected) << fourByteCharacters;

        std::string broken = run;
        broken.insert(broken.size() / 2, "\xff");
        EXPECT_FALSE(decoder.decodeLines(broken, buffer, text)) << fourByteCharacters;
    }
    // UTF-8 lines are taken as they are, once they are checked.
    LineDecoder utf8(FileEncoding::Utf8);
    std::string buffer;
    std::string_view text;
    ASSERT_TRUE(utf8.decodeLines("\xe5\x9c\x86\t1\r\n2\n", buffer, text));
    EXPECT_EQ(text, "\xe5\x9c\x86\t1\r\n2\n");
    EXPECT_FALSE(utf8.decodeLines("a\nb\xe5\x9c\n", buffer, text));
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
