// Each table is filled by one INSERT … SELECT over a counted series (a
// recursive common table expression, which both databases run), joined to a
// small temporary table of days for the dates. Texts with Chinese in them
// are bound parameters; the numbers spliced into the SQL are the benchmark's own.
#include "bench/report_seed.h"

#include <QDate>

#include <cstdio>
#include <string>
#include <vector>

#include "admin/audit.h"
#include "bench/raw_odbc.h"
#include "model/sale_state.h"
#include "runtime/db/transaction.h"
#include "runtime/values/datetime.h"

namespace vandra::bench {
namespace {

const auto T = ColumnType::Text, DT = ColumnType::DateTime;
constexpr long kDays = 730;      // the items' dates go back two years
constexpr long kSaleDays = 365;  // the sales' one year
const char* const kSold = "已售出";

bool run(const std::string& what, const std::string& sql, const std::vector<Value>& texts = {}) {
    std::vector<ColumnType> types;
    for (const Value& v : texts) types.push_back(std::holds_alternative<DateTime>(v) ? DT : T);
    if (sqlca().execute(sql, types, texts) >= 0) return true;
    std::fprintf(stderr, "seeding %s: %s\n", what.c_str(), sqlca().sqlerrtext().c_str());
    return false;
}

std::string n(long v) { return std::to_string(v); }

// The numbers 0 .. count-1 as rows of n(i).
std::string series(long count) {
    return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + n(count) + ") ";
}

// SQL text built left to right with the parameters it binds, in order.
struct Bound {
    std::string sql;
    std::vector<Value> params;
    Bound& text(const std::string& s) {
        sql += s;
        return *this;
    }
    Bound& bind(const std::string& value) {
        sql += "?";
        params.emplace_back(value);
        return *this;
    }
    // One of the texts by i modulo their number (NULL for a null one).
    Bound& pick(const std::vector<const char*>& texts) {
        text("CASE i % " + n(long(texts.size())));
        for (size_t k = 0; k < texts.size(); ++k) {
            text(" WHEN " + n(long(k)) + " THEN ");
            if (texts[k]) bind(texts[k]);
            else text("NULL");
        }
        return text(" END");
    }
};

bool seedDays() {
    if (!run("days", "CREATE TEMPORARY TABLE bench_day (k INTEGER PRIMARY KEY, d TIMESTAMP)")) return false;
    for (long i = 0; i < kDays; ++i) {
        const QDate day = QDate::currentDate().addDays(-i);
        if (!run("days", "INSERT INTO bench_day (k, d) VALUES (" + n(i) + ", ?)",
                 {Value(DateTime(Date{day.year(), day.month(), day.day()}, Time{10, 0, 0}))}))
            return false;
    }
    return true;
}

// Items first .. first+count-1 of `table`: every tenth sold, the unsold in
// each of the forms the sale-state rule accepts, five materials (one none;
// the repricing's own material is given later to a known share).
bool seedItems(const std::string& table, long first, long count) {
    const bool inlaid = table == "xql";
    const std::string k = "(" + n(first) + " + i)";
    Bound b;
    b.text("SELECT 'ZS' || (10000000 + " + k + "), ").pick({"戒指", "吊坠", "手镯"}).text(", ");
    b.pick({"素金", "镶钻", "彩宝", nullptr}).text(", ").pick({"黄金", "铂金", "18K金", "千足银", nullptr});
    b.text(", 400 + i % 50, ROUND(1 + (i % 97) * 0.01, 2), ");
    if (inlaid) b.text("1000 + i % 500, ROUND(0.1 + (i % 30) * 0.01, 2), ");
    b.text("20, 1.5, ROUND((400 + i % 50) * (1 + (i % 97) * 0.01) * 1.5, 2), 0.95, "
           "ROUND((400 + i % 50) * (1 + (i % 97) * 0.01) * 1.4, 2), 100, ");
    b.pick({"周大厂", "金福来", "宝华", "恒信"}).text(", ").pick({"华南珠宝", "东方金行", nullptr});
    b.text(", CASE WHEN i % 13 = 0 THEN NULL ELSE a.d END, b.d, CASE WHEN " + k + " % 10 = 0 THEN ").bind(kSold);
    b.text(" ELSE ").pick({model::kUnsold.c_str(), "", nullptr});
    b.text(" END, CASE WHEN " + k + " % 10 = 0 THEN a.d END FROM n JOIN bench_day a ON a.k = n.i % " + n(kDays) +
           " JOIN bench_day b ON b.k = (n.i * 7) % " + n(kDays));
    const std::string columns = inlaid ? "zsh, mc, pm, cl, jj, zl, shj, shz, fy, xs, jg, zk, sj, sy, cm, jxs, jhsj, jyrq, sc, scsj"
                                       : "zsh, mc, pm, cl, jj, zl, fy, xs, jg, zk, sj, sy, cm, jxs, jhsj, jyrq, sc, scsj";
    return run(table, "INSERT INTO " + table + " (" + columns + ") " + series(count) + b.sql, b.params);
}

// The sold item of sale i (item 10 i) as lb and zsh.
std::string soldItem(long half) {
    return "CASE WHEN 10 * i < " + n(half) + " THEN 'gj' ELSE 'xql' END, 'ZS' || (10000000 + 10 * i)";
}

bool seedSales(long sales, long half) {
    const std::string from = " FROM n JOIN bench_day a ON a.k = n.i % " + n(kSaleDays);
    const std::string returned = " WHERE i % 50 = 7";
    Bound h;
    h.text(series(sales) + "SELECT 'XS' || (10000000 + i), a.d, ").pick({"前台", "柜台二", "后台"}).text(", ");
    h.pick({"现金", "银行卡", "微信", "支付宝"}).text(", 500 + i % 300, 0, 0, 0, 500 + i % 300" + from);
    if (!run("xsd", "INSERT INTO xsd (djh, xssj, gzz, fkfs, xj, yhk, wx, zfb, zje) " + h.sql, h.params)) return false;
    if (!run("xsmx", "INSERT INTO xsmx (djh, xh, lb, zsh, mc, zl, shz, bj, cjj, cb) " + series(sales) +
                         "SELECT 'XS' || (10000000 + i), 1, " + soldItem(half) +
                         ", 'x', 1.5, NULL, 600 + i % 300, 500 + i % 300, 300 + i % 200 FROM n"))
        return false;
    Bound r;
    r.text(series(sales) + "SELECT 'TH' || (10000000 + i), 'XS' || (10000000 + i), a.d, ").pick({"前台", "后台"});
    r.text(", NULL, 500 + i % 300, ").pick({"现金", "微信"}).text(from + returned);
    if (!run("thd", "INSERT INTO thd (thh, djh, thsj, gzz, yy, tje, fkfs) " + r.sql, r.params)) return false;
    if (!run("thmx", "INSERT INTO thmx (djh, xh, thh, lb, zsh, cjj) " + series(sales) +
                         "SELECT 'XS' || (10000000 + i), 1, 'TH' || (10000000 + i), " + soldItem(half) +
                         ", 500 + i % 300 FROM n" + returned))
        return false;
    // Each line's audit row, as the sale and the return write it.
    const std::string operators = "CASE i % 4 WHEN 0 THEN '1001' WHEN 1 THEN '1002' WHEN 2 THEN '1003' ELSE '1004' END";
    const std::string audit = "INSERT INTO czrz (rzh, sj, gh, gzz, dz, bm, dx, lm, jz, xz, bz) " + series(sales) + "SELECT ";
    return run("czrz", audit + "'S' || (10000000 + i), a.d, " + operators + ", 'bench', ?, " + soldItem(half) +
                           ", 'cjj', '600', '500', 'XS' || (10000000 + i)" + from,
               {Value(admin::kSold)}) &&
           run("czrz", audit + "'R' || (10000000 + i), a.d, " + operators + ", 'bench', ?, " + soldItem(half) +
                           ", 'cjj', '600', '500', 'TH' || (10000000 + i) || ' ' || 'XS' || (10000000 + i)" + from +
                           returned,
               {Value(admin::kReturned)});
}

bool seedOperators() {
    const char* const names[] = {"王芳", "李娜", "张伟", "刘洋"};
    for (int k = 0; k < 4; ++k)
        if (!run("czy", "INSERT INTO czy (gh, xm, js, ty, mm, jlsj) VALUES ('100" + n(k + 1) + "', ?, ?, 0, 'x', ?)",
                 {Value(std::string(names[k])), Value(std::string("店员")), Value(DateTime::now())}))
            return false;
    return true;
}

}  // namespace

bool seedReportData(long items) {
    const long half = items / 2;
    const bool done = seedDays() && seedItems("gj", 0, half) && seedItems("xql", half, items - half) &&
                      seedSales(items / 10, half) && seedOperators();
    if (!done) {
        sqlca().rollback();
        return false;
    }
    if (sqlca().commit() != 0) return false;
    // A server gathers its statistics and marks the pages all visible in the
    // background after such a load; done here, it does not fall into the
    // measurements. (Outside a transaction: the raw connection commits itself.)
    if (!sqlca().dialect().databaseIsLocalFile()) {
        RawConnection c("DSN=ormul;UID=dba;PWD=73461");
        SQLSetConnectAttr(c.dbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        c.exec("VACUUM ANALYZE");
    }
    return true;
}

}  // namespace vandra::bench
