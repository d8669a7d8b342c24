// Prints (does not assert) what 100,000 inlaid rows cost: import, memory held
// beside the bytes of their text, and replacing one column of every row with
// the totals following.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/dataview.h"
#include "support/testdb.h"

using namespace vandra;

namespace {

constexpr long kRows = 100000;

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// mallinfo2 is a glibc call, and uordblks is the number of bytes malloc currently has allocated,
// so differences taken around a step estimate what that step keeps.
size_t heapInUse() { return mallinfo2().uordblks; }

// One line of all 31 xql columns, filled as the supplement windows leave them.
std::string inlaidLine(long i) {
    const std::string n = std::to_string(i);
    // The callers pass 100000 to 199999, always six digits, so the last three digits give each row
    // a different fraction.
    return "X" + n + "\t18K金\t戒指\t黄金\t750\t\t\t深圳金艺珠宝首饰有限公司\t深圳市罗湖区水贝工业区\t深圳\t\t"
           "周大福\t12\tVS1\t\t325.50\t3." + n.substr(n.size() - 3) + "\t1200.00\t0.215\t80.00\t1.80\t"
           "4567.89\t0.95\t4339.50\t1200.25\t未售出\t2024-03-07 09:15:00\t\t\t红宝石\t2024-03-10 10:00:00";
}

}  // namespace

TEST(DataViewSpeed, HundredThousandInlaidRows) {
    test::freshDatabase();
    const std::string path = test::workDir() + "/inlaid-100k.txt";
    size_t textBytes = 0;
    {
        std::ofstream out(path, std::ios::binary);
        for (long i = 0; i < kRows; ++i) {
            const std::string line = inlaidLine(100000 + i);
            // Tabs are not counted, so textBytes is only the field text that the rows hold.
            for (char c : line) textBytes += c != '\t';
            out << line << '\n';
        }
    }
    const size_t heapBefore = heapInUse();
    engine::DataStore ds("datawin_jk_xql");
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(ds.importfile(path), kRows) << ds.lastError();
    const double importSeconds = secondsSince(t0);
    ds.resetupdate();  // held as retrieved rows: a change keeps the retrieved value
    const size_t held = heapInUse() - heapBefore;

    // Counts notifications and does nothing else, so the timing measures the grid's own work.
    struct Cheap : engine::DataViewListener {
        long cells = 0, totals = 0;
        void cellChanged(long, int) override { ++cells; }
        void totalsChanged() override { ++totals; }
    } listener;
    ds.addListener(&listener);
    const int zl = ds.def().columnIndex("zl");
    const Value weight = *Decimal::parse("2.125");
    t0 = std::chrono::steady_clock::now();
    for (long r = 1; r <= kRows; ++r) ds.setitem(r, zl, weight);
    // 100000 rows of 2.125 sum to 212500, which the check below expects from total 4.
    const Value total = ds.total(4);
    const double replaceSeconds = secondsSince(t0);
    const size_t heldAfter = heapInUse() - heapBefore;

    EXPECT_EQ(asText(total), "212500");
    // Each setitem raises exactly one cellChanged, so there are 100000 notifications in all.
    EXPECT_EQ(listener.cells, kRows);
    std::printf("[speed] import %ld rows: %.3f s; held %.1f MB for %.1f MB of text (%.2fx)\n", kRows, importSeconds,
                held / 1e6, textBytes / 1e6, double(held) / double(textBytes));
    std::printf("[speed] replace one column in %ld rows with totals: %.3f s; held then %.1f MB (%.2fx)\n", kRows,
                replaceSeconds, heldAfter / 1e6, double(heldAfter) / double(textBytes));
}
