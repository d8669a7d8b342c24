// A sale of three items from the first scan to the commit, through the sale
// store in units of work as the sale window runs them (a lookup per scan,
// then the sale: its number, each item marked sold, header and lines),
// beside the raw driver doing the same on other items of the same tables: a
// lookup per scan, the conditional item updates, header and lines and the
// commit (its sale numbers made up front). Then the day's sales over many
// sales, through the "今日销售" window until it has laid them out, beside the
// same SELECT on the driver.
#include "bench/sale_bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "bench/measure.h"
#include "bench/raw_odbc.h"
#include "model/sale_state.h"
#include "runtime/db/unit_of_work.h"
#include "runtime/ui/data_grid.h"
#include "sales/day_sales.h"
#include "sales/sale_store.h"
#include "sales/win_xstj.h"

namespace vandra::bench {
namespace {

const char* kConnect = "DSN=ormul;UID=dba;PWD=73461";
constexpr int kItemsPerSale = 3;

std::string itemNumber(long i) {
    char number[32];
    std::snprintf(number, sizeof number, "ZS%08ld", i);
    return number;
}

// One sale through the store: each scan a unit of its own, then the sale's.
bool sellThroughStore(long firstItem) {
    sales::Sale sale;
    sale.workstation = "bench";
    sale.payment.method = sales::kCash;
    for (long i = firstItem; i < firstItem + kItemsPerSale; ++i) {
        std::vector<sales::FoundItem> found;
        UnitOfWork unit(sqlca(), "查找货品");
        if (!sales::findItems(sqlca(), itemNumber(i), found).ok() || found.size() != 1 || !found[0].unsold ||
            !found[0].sj || !unit.commit().ok())
            return false;
        const sales::FoundItem& f = found[0];
        sale.lines.push_back({0, f.lb, f.zsh, f.name, f.zl, f.shz, f.sj, *f.sj, f.cost});
        sale.payment.cash = sale.payment.cash + *f.sj;
    }
    UnitOfWork unit(sqlca(), "收款");
    std::string soldElsewhere;
    return sales::recordSale(sqlca(), sale, soldElsewhere).ok() && unit.commit().ok();
}

// The same sale on the driver: statements prepared once, the same rows' worth of work.
class RawSale {
public:
    explicit RawSale(RawConnection& c)
        : lookup_(c, "SELECT 'gj', zsh, COALESCE(pm, mc), zl, NULL, sj, sc, jj, NULL FROM gj WHERE zsh = ? UNION ALL "
                     "SELECT 'xql', zsh, COALESCE(pm, bsmc, mc), zl, shz, sj, sc, jj, shj FROM xql WHERE zsh = ?"),
          markGj_(c, update("gj")),
          markXql_(c, update("xql")),
          header_(c, "INSERT INTO xsd (djh, xssj, gzz, fkfs, xj, yhk, wx, zfb, zje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          line_(c, "INSERT INTO xsmx (djh, xh, lb, zsh, mc, zl, shz, bj, cjj, cb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          c_(c) {}

    bool sell(long firstItem, const std::string& djh) {
        struct Line {
            std::string cell[6];
            bool null[6];
        };
        std::vector<Line> lines;
        for (long i = firstItem; i < firstItem + kItemsPerSale; ++i) {
            const std::string zsh = itemNumber(i);
            lookup_.execute({zsh, zsh});
            if (SQLFetch(lookup_.handle()) != SQL_SUCCESS) return false;
            Line& l = lines.emplace_back();
            for (SQLUSMALLINT c = 0; c < 6; ++c) {
                char text[64] = "";
                SQLLEN len = 0;
                SQLGetData(lookup_.handle(), c + 1, SQL_C_CHAR, text, sizeof text, &len);
                l.cell[c] = text;
                l.null[c] = len == SQL_NULL_DATA;
            }
            SQLCloseCursor(lookup_.handle());
        }
        const std::string now = "2024-06-01 10:00:00";
        for (const Line& l : lines) {
            RawStatement& mark = l.cell[0] == "gj" ? markGj_ : markXql_;
            mark.execute({model::kSold, now, l.cell[1], model::kUnsold}, {false, true});
            SQLLEN changed = 0;
            SQLRowCount(mark.handle(), &changed);
            if (changed != 1) return false;
        }
        header_.execute({djh, now, "bench", sales::kCash, "300", "0", "0", "0", "300"}, {false, true});
        int xh = 0;
        for (const Line& l : lines)
            line_.execute({djh, std::to_string(++xh), l.cell[0], l.cell[1], l.cell[2], l.cell[3], l.cell[4], l.cell[5],
                           l.cell[5], "0"},
                          {}, {false, false, false, false, l.null[2], l.null[3], l.null[4], l.null[5], l.null[5], false});
        c_.commit();
        return true;
    }

private:
    static std::string update(const std::string& table) {
        return "UPDATE " + table + " SET sc = ?, scsj = ? WHERE zsh = ? AND " + model::unsoldCondition(table).sql;
    }
    RawStatement lookup_, markGj_, markXql_, header_, line_;
    RawConnection& c_;
};

// Program and driver take turns, sale by sale, so that both meet the disk
// and the server in the same state.
bool benchOneSale(long rows) {
    const long sales = std::min(300L, rows / (4 * kItemsPerSale));
    RawConnection c(kConnect);
    RawSale raw(c);
    double program = 0, baseline = 0;
    for (long s = 0; s < sales; ++s) {
        bool sold = false;
        program += seconds([&] { sold = sellThroughStore(2 * s * kItemsPerSale); });
        if (!sold) {
            std::fprintf(stderr, "sale through the store failed: %s\n", sqlca().sqlerrtext().c_str());
            return false;
        }
        baseline += seconds([&] { sold = raw.sell((2 * s + 1) * kItemsPerSale, "RAW" + std::to_string(s)); });
        if (!sold) {
            std::fprintf(stderr, "raw sale failed\n");
            return false;
        }
    }
    report("sale", sales, program, baseline);
    std::printf("%-16s %ld sales of %d items from the first scan to the commit: %.2f ms each (raw driver %.2f ms)\n",
                "sale", sales, kItemsPerSale, program * 1e3 / double(sales), baseline * 1e3 / double(sales));
    return true;
}

// `count` sales of one moment, with numbers of their own, in one statement.
bool seedSales(long count, const DateTime& at) {
    const int rc = sqlca().execute(
        "INSERT INTO xsd (djh, xssj, gzz, fkfs, xj, yhk, wx, zfb, zje) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < " + std::to_string(count) + ") SELECT 'XB' || (1000000 + i), ?, 'bench', ?, "
        "100, 0, 0, 0, 100 FROM n",
        {ColumnType::DateTime, ColumnType::Text}, {Value(at), Value(sales::kCash)});
    if (rc != 0 || sqlca().commit() != 0) {
        std::fprintf(stderr, "seeding sales: %s\n", sqlca().sqlerrtext().c_str());
        return false;
    }
    return true;
}

bool benchDaySales(long rows) {
    const DateTime day(Date{2024, 6, 2}, Time{11, 30, 0});
    if (!seedSales(rows, day)) return false;
    win_xstj w;
    w.openWindow();
    w.findChild<QLineEdit*>("fromDateField")->setText(QStringLiteral("2024-06-02"));
    w.findChild<QLineEdit*>("toDateField")->setText(QStringLiteral("2024-06-02"));
    const double program = seconds([&] {
        w.findChild<QPushButton*>("showButton")->click();
        QCoreApplication::processEvents();
    });
    RawConnection c(kConnect);
    const engine::Query q = sales::daySalesQuery(DateTime(Date{2024, 6, 2}, Time{0, 0, 0}),
                                                 DateTime(Date{2024, 6, 2}, Time{23, 59, 59}), sqlca().dialect());
    long plain = 0;
    const double baseline = seconds([&] {
        RawStatement st(c, q.sql);
        st.execute({"2024-06-02 00:00:00", "2024-06-02 23:59:59", sales::kCash, sales::kCard, sales::kWeChat,
                    sales::kAlipay, "2024-06-02 00:00:00", "2024-06-02 23:59:59"},
                   {true, true, false, false, false, false, true, true});
        plain = fetchAll(st);
    });
    if (w.grid()->rowcount() != rows || plain != rows) {
        std::fprintf(stderr, "day sales gave %ld and %ld of %ld rows: %s\n", w.grid()->rowcount(), plain, rows,
                     w.grid()->lastError().c_str());
        return false;
    }
    report("day sales", rows, program, baseline);
    return true;
}

}  // namespace

bool benchSales(long rows) { return benchOneSale(rows) && benchDaySales(rows); }

}  // namespace vandra::bench
