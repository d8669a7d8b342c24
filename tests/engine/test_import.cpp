// Text import into the reception grids: files as the operator's machine
// writes them, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "runtime/engine/dataview.h"
#include "runtime/engine/textdecode.h"
#include "tests/support/problems.h"
#include "tests/support/testdb.h"

using namespace vandra;
using engine::DataStore;

namespace {

// GBK bytes of the texts used below.
const std::string kXiangQian = "\xcf\xe2\xc7\xb6";                 // 镶嵌
const std::string kGuaJian = "\xb9\xd2\xbc\xfe";                   // 挂件
const std::string kTianRanZuanShi = "\xcc\xec\xc8\xbb\xd7\xea\xca\xaf";  // 天然钻石
const std::string kYuanXing = "\xd4\xb2\xd0\xce";                  // 圆形
const std::string kZhangSan = "\xd5\xc5\xc8\xfd";                  // 张三

// Puts a tab between fields and none at either end; an empty vector gives an empty line.
std::string join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

// A diamond certificate line: dy zsh jdjg zl xz ys jd tkb tsb gjsjc cxm bz jdz fzr jyrq pzdj xcd syh.
std::string diamond(const std::string& zsh, const std::string& jyrq, const std::string& syh = kXiangQian) {
    // Eighteen fields in the order of the comment above, with gjsjc, bz, fzr, pzdj and xcd left
    // empty so that they import as null.
    return join({"1", zsh, kTianRanZuanShi, "0.532", kYuanXing, "H", "VS1", "57%", "43%", "", "Q1", "", kZhangSan,
                 "", jyrq, "", "", syh});
}

// Writes in binary mode, so line ends and encodings reach the import exactly as given, and returns
// the path.
std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = test::workDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string utf8(const std::string& gbk) {
    // The same texts in UTF-8, for the files written that way.
    std::string s = gbk;
    auto swap = [&](const std::string& from, const std::string& to) {
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    };
    swap(kXiangQian, "镶嵌");
    swap(kGuaJian, "挂件");
    swap(kTianRanZuanShi, "天然钻石");
    swap(kYuanXing, "圆形");
    swap(kZhangSan, "张三");
    return s;
}

// Records each rowsAppended call as (first row, count) and counts totals notices, so a test can
// prove that a refused import appended nothing.
struct Recorder : engine::DataViewListener {
    std::vector<std::pair<long, long>> appended;
    int totals = 0;
    void rowsAppended(long first, long count) override { appended.emplace_back(first, count); }
    void totalsChanged() override { ++totals; }
};

struct ImportTest : ::testing::Test {
    void SetUp() override { test::freshDatabase(); }
};

}  // namespace

TEST_F(ImportTest, GbkFileBecomesRowsInColumnOrder) {
    const std::string path = write("good.txt", diamond("D001", "2024-03-07 09:15:00") + "\n" +
                                                   diamond("D002", "2024/03/08", kGuaJian) + "\n");
    // datawin_zs takes the eighteen-field diamond lines, and the GBK text reads back as UTF-8
    // strings.
    DataStore ds("datawin_zs");
    ASSERT_EQ(ds.importfile(path), 2) << test::errorOf(ds);
    ASSERT_EQ(ds.rowcount(), 2);
    EXPECT_EQ(ds.getitemstring(1, "dy"), "1");
    EXPECT_EQ(ds.getitemstring(1, "zsh"), "D001");
    EXPECT_EQ(ds.getitemstring(1, "jdjg"), "天然钻石");
    EXPECT_EQ(ds.getitemstring(1, "zl"), "0.532");
    EXPECT_EQ(ds.getitemstring(1, "jdz"), "张三");
    EXPECT_EQ(ds.getitemstring(1, "syh"), "镶嵌");
    EXPECT_EQ(ds.getitemstring(2, "syh"), "挂件");
    EXPECT_FALSE(ds.getitemstring(1, "gjsjc"));  // empty field: null
    EXPECT_EQ(ds.getitemdatetime(1, "jyrq")->toString(), "2024-03-07 09:15:00");
    // A date alone, in slash form, is taken as midnight.
    EXPECT_EQ(ds.getitemdatetime(2, "jyrq")->toString(), "2024-03-08 00:00:00");
    // The count under the inspection conclusion counts rows, not distinct conclusions.
    EXPECT_EQ(asText(ds.total(1)), "2");
}

// Every case must give the same two rows: LF without a final newline, CRLF with blank lines that
// are skipped, UTF-8 after a BOM, and UTF-8 without one.
TEST_F(ImportTest, EncodingsAndLineEndsGiveTheSameRows) {
    const std::string a = diamond("D001", "2024-03-07 09:15"), b = diamond("D002", "2024-03-08");
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"gbk-lf-no-final-newline", a + "\n" + b},
        {"gbk-crlf-blank-lines", "\r\n" + a + "\r\n\r\n" + b + "\r\n\n"},
        {"utf8-bom", "\xef\xbb\xbf" + utf8(a) + "\r\n" + utf8(b) + "\r\n"},
        {"utf8-plain", utf8(a) + "\n" + utf8(b) + "\n"},
    };
    for (const Case& c : cases) {
        DataStore ds("datawin_zs");
        ASSERT_EQ(ds.importfile(write(std::string(c.name) + ".txt", c.bytes)), 2) << c.name << test::errorOf(ds);
        EXPECT_EQ(ds.getitemstring(1, "jdjg"), "天然钻石") << c.name;
        EXPECT_EQ(ds.getitemstring(2, "syh"), "镶嵌") << c.name;
        // The form without seconds reads as 09:15:00 in every encoding.
        EXPECT_EQ(ds.getitemdatetime(1, "jyrq")->toString(), "2024-03-07 09:15:00") << c.name;
        EXPECT_EQ(ds.getitemstring(2, "zsh"), "D002") << c.name;
    }
}

TEST_F(ImportTest, BadFileAddsNoRowsAndNamesLineColumnAndText) {
    const std::string good = diamond("D001", "2024-03-07");
    std::vector<std::string> shortFields(15, "x");
    struct Case { const char* name; std::string bytes; const char* definition; std::string message; };
    const Case cases[] = {
        {"short", join(shortFields) + "\n" + good + "\n", "datawin_zs", "第1行有15个字段，应有18个。"},
        {"bad-date", good + "\n" + diamond("D002", "2024-03-08") + "\n" + diamond("D003", "2024-13-01") + "\n",
         "datawin_zs", "第3行检验日期无法识别：2024-13-01"},
        {"invalid-bytes", good + "\n" + diamond("D002\xcf", "2024-03-08") + "\n", "datawin_zs",
         "第2行含有无法识别的字符（文件应为GBK编码）"},
        {"bad-mass", join({"1", "B001", kTianRanZuanShi, "0,53g", "", "", "", "", "", "", "", "", "2024-03-07", "",
                           kXiangQian}) + "\n",
         "datawin_bs", "第1行总质量无法识别：0,53g"},
        // Control characters other than the tab between fields: a NUL would make
        // keys that show alike ("N1\0X" and "N1\0Y") or are cut by the database.
        {"nul-in-number", good + "\n" + diamond(std::string("N1\0X", 4), "2024-03-08") + "\n", "datawin_zs",
         "第2行编号含有控制字符：N1\xEF\xBF\xBDX"},
        {"escape-in-conclusion", join({"1", "B001", "\x1b[31m", "0.5", "", "", "", "", "", "", "", "", "2024-03-07",
                                       "", kXiangQian}) + "\n",
         "datawin_bs", "第1行检验结论含有控制字符：\xEF\xBF\xBD[31m"},
        {"carriage-return-inside-a-line", diamond("D001\rX", "2024-03-08") + "\r\n", "datawin_zs",
         "第1行编号含有控制字符：D001\xEF\xBF\xBDX"},
        {"delete-in-utf8-file", utf8(diamond("D001\x7f", "2024-03-08")) + "\n", "datawin_zs",
         "第1行编号含有控制字符：D001\xEF\xBF\xBD"},
        // Values no later step can reach: a date before any picker's first day, a negative mass.
        {"before-1601", good + "\n" + diamond("D002", "1600-12-31 23:59:59") + "\n", "datawin_zs",
         "第2行检验日期早于1601年1月1日：1600-12-31 23:59:59"},
        {"year-one", diamond("D001", "0001-01-01") + "\n", "datawin_zs", "第1行检验日期早于1601年1月1日：0001-01-01"},
        {"negative-mass", join({"1", "B001", kTianRanZuanShi, "-0.5", "", "", "", "", "", "", "", "", "2024-03-07", "",
                                kXiangQian}) + "\n",
         "datawin_bs", "第1行总质量不能为负数：-0.5"},
        {"negative-mass-as-text", join({"1", "D001", kTianRanZuanShi, "-5e-1", kYuanXing, "H", "VS1", "", "", "", "",
                                        "", "", "", "2024-03-07", "", "", kXiangQian}) + "\n",
         "datawin_zs", "第1行总质量不能为负数：-5e-1"},
        // A field is quoted by its first 40 characters, however long it is.
        {"huge-date", diamond("D001", "2024-03-07" + std::string(10 << 20, '0')) + "\n", "datawin_zs",
         "第1行检验日期无法识别：2024-03-07" + std::string(30, '0') + "…"},
        {"bom-then-invalid", "\xef\xbb\xbf" + utf8(good) + "\n" + good + "\n", "datawin_zs",
         "第2行含有无法识别的字符（文件应为UTF-8编码）"},
    };
    for (const Case& c : cases) {
        DataStore ds(c.definition);
        // Before each case, a file with one row is imported, its second field HELD and the rest
        // empty. Each failing case can then show that this row stays and that no row is added.
        std::vector<std::string> held(ds.def().columns.size(), "");
        held[1] = "HELD";
        ASSERT_EQ(ds.importfile(write("held.txt", join(held))), 1) << test::errorOf(ds);
        Recorder seen;
        ds.addListener(&seen);
        // -1 means the whole file is refused, and the checks after it expect the row count, the
        // total and the append notices to be unchanged.
        EXPECT_EQ(ds.importfile(write(std::string(c.name) + ".txt", c.bytes)), -1) << c.name;
        EXPECT_EQ(test::errorOf(ds), c.message) << c.name;
        EXPECT_EQ(ds.rowcount(), 1) << c.name;
        // total(1) counts rows, as in the first test, so 1 means only the held row is there.
        EXPECT_EQ(asText(ds.total(1)), "1") << c.name;
        EXPECT_TRUE(seen.appended.empty()) << c.name;
        ds.removeListener(&seen);
    }
    DataStore ds("datawin_zs");
    // A missing file and a folder both fail with the same message, which names the path.
    for (const std::string& unreadable : {test::workDir() + "/没有这个文件.txt", test::workDir()}) {
        EXPECT_EQ(ds.importfile(unreadable), -1);
        EXPECT_EQ(test::errorOf(ds), "无法读取文件：" + unreadable);
    }
}

TEST_F(ImportTest, LongFileNamesTheFirstFaultWhereverItIs) {
    // Far more lines than the import decodes at once: a fault is named by its
    // line however far in it is, and of two faults the earlier line is named
    // whatever their kinds.
    auto file = [](const std::map<int, std::string>& replaced) {
        std::string bytes;
        // 3000 CRLF lines, each a valid diamond row numbered D1 to D3000, except the line numbers
        // in replaced, which take the given text instead.
        for (int line = 1; line <= 3000; ++line) {
            const auto it = replaced.find(line);
            bytes += (it != replaced.end() ? it->second : diamond("D" + std::to_string(line), "2024-03-07")) + "\r\n";
        }
        return bytes;
    };
    // invalid holds a byte that GBK decoding refuses, as its messages below show, and badDate has
    // month 13.
    const std::string invalid = diamond("D\xcf", "2024-03-08"), badDate = diamond("D", "2024-13-01");
    const struct { const char* name; std::map<int, std::string> lines; std::string message; } cases[] = {
        {"invalid-bytes-late", {{2999, invalid}}, "第2999行含有无法识别的字符（文件应为GBK编码）"},
        {"field-count-late", {{2500, "1\t2"}}, "第2500行有2个字段，应有18个。"},
        {"delete-late", {{2700, diamond("D\x7f", "2024-03-08")}}, "第2700行编号含有控制字符：D\xEF\xBF\xBD"},
        {"bad-date-before-invalid-bytes", {{1700, badDate}, {1705, invalid}}, "第1700行检验日期无法识别：2024-13-01"},
        {"invalid-bytes-before-bad-date", {{1700, invalid}, {1705, badDate}},
         "第1700行含有无法识别的字符（文件应为GBK编码）"},
        {"invalid-bytes-on-the-last-line", {{3000, "1\t\xd6"}}, "第3000行含有无法识别的字符（文件应为GBK编码）"},
    };
    for (const auto& c : cases) {
        DataStore ds("datawin_zs");
        EXPECT_EQ(ds.importfile(write(std::string(c.name) + ".txt", file(c.lines))), -1) << c.name;
        EXPECT_EQ(test::errorOf(ds), c.message) << c.name;
        // A fault anywhere leaves no rows at all, even after thousands of good lines.
        EXPECT_EQ(ds.rowcount(), 0) << c.name;
    }
    // A character whose UTF-8 starts as a C1 control's does (¤ is C2 A4) is
    // taken on every line. So are GB18030's four-byte characters where the
    // system reads them (Windows without code page 54936 reads GBK only),
    // U+0080 among them being a C1 control, refused.
    std::string rare = "\xa1\xe8", rareText = "¤";
    std::string fourByte;
    // Probes whether the system's GBK decoder reads four-byte sequences; the four-byte checks
    // below run only if it does.
    const bool fourByteRead = engine::LineDecoder(engine::FileEncoding::Gbk).decode("\x81\x30\x81\x30", fourByte);
    if (fourByteRead) {
        rare += "\x81\x39\xee\x39\x94\x39\xfc\x36";  // 㐀😀
        rareText += "㐀😀";
        DataStore ds("datawin_zs");
        EXPECT_EQ(ds.importfile(write("c1.txt", file({{2700, diamond("D\x81\x30\x81\x30", "2024-03-08")}}))), -1);
        EXPECT_EQ(test::errorOf(ds), "第2700行编号含有控制字符：D\xEF\xBF\xBD");
    }
    DataStore ds("datawin_zs");
    const std::string rareLine = diamond("D", "2024-03-07", rare);
    // All 3000 lines import, with the rare text on the first, a middle and the last line.
    ASSERT_EQ(ds.importfile(write("rare.txt", file({{1, rareLine}, {1500, rareLine}, {3000, rareLine}}))), 3000)
        << test::errorOf(ds);
    for (long row : {1L, 1500L, 3000L}) EXPECT_EQ(ds.getitemstring(row, "syh"), rareText) << row;
    // The line next to the last rare line keeps its own values, so no fields shifted.
    EXPECT_EQ(ds.getitemstring(2999, "zsh"), "D2999");
    EXPECT_EQ(ds.getitemstring(2999, "syh"), "镶嵌");
}

TEST_F(ImportTest, SecondImportAppendsAndTotalsFollow) {
    DataStore ds("datawin_bs");
    Recorder seen;
    ds.addListener(&seen);
    auto gem = [](const char* zsh, const char* zl) {
        return join({"0", zsh, kTianRanZuanShi, zl, "", "", "", "", "", "", "", "", "2024-04-01 08:00:00", "",
                     kGuaJian});
    };
    // -0 is not refused as negative and reads back as zero, and +3.125 in the second file keeps
    // its value.
    ASSERT_EQ(ds.importfile(write("first.txt", gem("B002", "1.25") + "\n" + gem("B001", "-0") + "\n")), 2)
        << test::errorOf(ds);
    ASSERT_EQ(ds.importfile(write("second.txt", gem("A001", "+3.125") + "\n")), 1) << test::errorOf(ds);
    ASSERT_EQ(ds.rowcount(), 3);
    // Appended in file order after the rows held, not sorted.
    EXPECT_EQ(ds.getitemstring(1, "zsh"), "B002");
    EXPECT_EQ(ds.getitemstring(3, "zsh"), "A001");
    EXPECT_EQ(ds.getitemdecimal(3, "zl"), *Decimal::parse("3.125"));
    EXPECT_EQ(ds.getitemdecimal(2, "zl"), Decimal(0));
    EXPECT_EQ(asText(ds.total(1)), "3");
    // Each import reports one append: rows 1 and 2 from the first file, then row 3 alone, after
    // the rows already held.
    EXPECT_EQ(seen.appended, (std::vector<std::pair<long, long>>{{1, 2}, {3, 1}}));
    EXPECT_GE(seen.totals, 2);
}

TEST_F(ImportTest, FirstPickableDayAndZeroMassAreTaken) {
    // 1601-01-01 00:00:00 is taken while one second earlier is refused, as the before-1601 case
    // shows; 9999-12-31 23:59:59 is taken too.
    const std::string path = write("edges.txt", diamond("D001", "1601-01-01 00:00:00") + "\n" +
                                                    diamond("D002", "9999-12-31 23:59:59") + "\n");
    DataStore zs("datawin_zs");
    ASSERT_EQ(zs.importfile(path), 2) << test::errorOf(zs);
    EXPECT_EQ(zs.getitemdatetime(1, "jyrq")->toString(), "1601-01-01 00:00:00");
    DataStore bs("datawin_bs");
    ASSERT_EQ(bs.importfile(write("zero.txt", join({"1", "B001", kTianRanZuanShi, "0", "", "", "", "", "", "", "", "",
                                                    "2024-03-07", "", kXiangQian}))),
              1)
        << test::errorOf(bs);
    // A mass of exactly 0 is taken; only values below zero are refused.
    EXPECT_EQ(bs.getitemdecimal(1, "zl"), Decimal(0));
}

TEST_F(ImportTest, WideTextsAreHeldForTheReceptionSaveToJudge) {
    // A conclusion of 24 bytes does not fit zs_zs.jdjg (20) nor xql.bsmc (10); the
    // reception save checks it against the item table it goes to.
    const std::string wide = kTianRanZuanShi + kTianRanZuanShi + kTianRanZuanShi;
    std::string line = diamond("D001", "2024-03-07");
    // Puts three copies in place of the conclusion field, 8 GBK bytes each and 24 in all.
    line.replace(line.find(kTianRanZuanShi), kTianRanZuanShi.size(), wide);
    DataStore ds("datawin_zs");
    ASSERT_EQ(ds.importfile(write("wide.txt", line)), 1) << test::errorOf(ds);
    // The import keeps the full text and makes no width check of its own.
    EXPECT_EQ(ds.getitemstring(1, "jdjg"), "天然钻石天然钻石天然钻石");
}
