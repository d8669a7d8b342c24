// The owner's reports through the real window on seeded stock and sales:
// each figure against the seeded rows counted by hand (stock, with the
// sale's own cost function and sale-state rule) or an aggregate of another
// shape (sales: the headers' totals rather than the lines), the chart's bars
// against the table, and the chart exported as PNG and PDF.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QtTest>
#include <map>

#include "admin/audit.h"
#include "admin/reports/win_bb.h"
#include "model/price.h"
#include "model/sale_state.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

// A date-time so many days before today, as seed text.
std::string daysAgo(int days, const char* time = "09:30:00") {
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate).toStdString() + " " + time;
}

struct Item {
    const char *table, *zsh, *cl, *sc, *jj, *zl, *shj, *shz, *sj;
    int stockedDaysAgo;  // -1: no purchase date
    int inspectedDaysAgo;  // -1: no inspection date
};

Value optDec(const char* t) { return t ? dec(t) : Value(); }
Value optStr(const char* t) { return t ? str(t) : Value(); }

// Both tables, every form of unsold (NULL, blank, padded), sold items, a
// missing material, a missing price, a product of prices that rounds a half.
const Item kItems[] = {
    {"gj", "G1", "足金", nullptr, "420.5", "1.23", nullptr, nullptr, "800", 10, 200},
    {"gj", "G2", "足金", "未售出", "333.33", "1.5", nullptr, nullptr, "900", -1, 100},
    {"gj", "G3", "铂金", "", "310", "2", nullptr, nullptr, "1000", 400, 1},
    {"gj", "G4", "足金", "已售出", "400", "5", nullptr, nullptr, "3000", 500, 500},
    {"gj", "G5", nullptr, " 未售出 ", nullptr, "3", nullptr, nullptr, nullptr, -1, -1},
    {"xql", "X1", "足金", "未售出", "400", "1.5", "1000", "0.3", "3000", 31, 5},
    {"xql", "X2", "铂金", "已售出", "300", "1", "500", "1", "1500", 20, 20},
    {"xql", "X3", "铂金", nullptr, "300", "1", "1234.5", "0.125", "2000", 365, 3},
};

Cells cellsOf(const Item& i) {
    Cells c{{"zsh", str(i.zsh)}, {"cl", optStr(i.cl)}, {"sc", optStr(i.sc)}, {"jj", optDec(i.jj)},
            {"zl", optDec(i.zl)},  {"sj", optDec(i.sj)}};
    if (std::string(i.table) == "xql") c.insert(c.end(), {{"shj", optDec(i.shj)}, {"shz", optDec(i.shz)}});
    if (i.stockedDaysAgo >= 0) c.push_back({"jhsj", when(daysAgo(i.stockedDaysAgo).c_str())});
    if (i.inspectedDaysAgo >= 0) c.push_back({"jyrq", when(daysAgo(i.inspectedDaysAgo).c_str())});
    return c;
}

NDecimal n(const char* t) { return t ? Decimal::parse(t) : NDecimal(); }

// What the report should say for a group, counted from the seed.
struct Figures {
    long count = 0;
    Decimal zl, shz, cost, sj;
};

int band(const Item& i) {
    const int days = i.stockedDaysAgo >= 0 ? i.stockedDaysAgo : i.inspectedDaysAgo;
    if (days < 0) return 0;
    return days <= 30 ? 1 : days <= 90 ? 2 : days <= 180 ? 3 : days <= 365 ? 4 : 5;
}

template <class Key>
std::map<std::string, Figures> expected(Key key) {
    std::map<std::string, Figures> out;
    for (const Item& i : kItems) {
        if (!model::isUnsold(i.sc ? std::optional<std::string>(i.sc) : std::nullopt)) continue;
        Figures& f = out[key(i)];
        ++f.count;
        f.zl = f.zl + n(i.zl).value_or(0);
        f.shz = f.shz + n(i.shz).value_or(0);
        f.cost = f.cost + model::itemCost(n(i.jj), n(i.zl), n(i.shj), n(i.shz));
        f.sj = f.sj + n(i.sj).value_or(0);
    }
    return out;
}

Decimal at(const ui::DataGrid* g, long row, const char* column) { return g->getitemdecimal(row, column).value_or(99999); }

// Money as the database returns it, to the fen (SQLite keeps floating point).
QString fen(const Decimal& d) { return QString::fromStdString(d.toFixed(2)); }

// One figure of a query with date-time parameters, from another workstation.
QString figure(const std::string& sql, const std::vector<Value>& params) {
    Transaction other;
    connectOther(other);
    auto st = other.prepare(sql);
    if (st->execute(std::vector<ColumnType>(params.size(), ColumnType::DateTime), params) != 0 || !st->fetch())
        return QString::fromStdString(other.sqlerrtext());
    const QString out = fen(Decimal::parse(st->text(1).value_or("0")).value_or(0));
    st->closeCursor();
    other.rollback();
    return out;
}

QBarSeries* bars(win_bb* w) { return qobject_cast<QBarSeries*>(w->chart()->chart()->series().value(0)); }

}  // namespace

class ReportsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;
    win_bb* w = nullptr;

    void choose(const char* list, const char* entry) {
        auto* box = child<QComboBox>(w, list);
        box->setCurrentIndex(box->findText(QString::fromUtf8(entry)));
        QVERIFY2(box->currentIndex() >= 0, entry);
    }
    QString lastMessage() const { return dialogs->messages.empty() ? QString() : dialogs->messages.back().text; }

    void seedSales() {
        const std::string d1 = daysAgo(1, "00:00:00").substr(0, 10), d2 = daysAgo(0, "00:00:00").substr(0, 10);
        auto sale = [](const std::string& djh, const std::string& at, const char* gzz, const char* fkfs, const char* zje) {
            return Cells{{"djh", str(djh.c_str())}, {"xssj", when(at.c_str())}, {"gzz", str(gzz)}, {"fkfs", str(fkfs)},
                         {"zje", dec(zje)}};
        };
        auto line = [](const char* djh, const char* xh, const char* cjj, const char* cb) {
            const std::string zsh = std::string(djh) + "-" + xh;
            return Cells{{"djh", str(djh)}, {"xh", dec(xh)}, {"lb", str("gj")}, {"zsh", str(zsh.c_str())},
                         {"cjj", dec(cjj)}, {"cb", dec(cb)}};
        };
        const std::string before = daysAgo(2, "23:59:59");
        QCOMPARE(seed("xsd", {sale("XS0", before, "前台", "现金", "100"), sale("XS1", d1 + " 00:00:00", "前台", "现金", "1500"),
                              sale("XS2", d1 + " 23:59:59", "后台", "微信", "2000.10"),
                              sale("XS3", d2 + " 00:00:00", "前台", "现金", "800")}),
                 QString());
        QCOMPARE(seed("xsmx", {line("XS0", "1", "100", "50"), line("XS1", "1", "1000", "600"),
                               line("XS1", "2", "500", "300.25"), line("XS2", "1", "2000.10", "1200"),
                               line("XS3", "1", "800", "500")}),
                 QString());
        // Line 2 of XS1 comes back on the second day, at the other workstation.
        QCOMPARE(seed("thd", {{{"thh", str("TH1")}, {"djh", str("XS1")}, {"thsj", when((d2 + " 12:00:00").c_str())},
                               {"gzz", str("后台")}, {"tje", dec("500")}, {"fkfs", str("现金")}}}),
                 QString());
        QCOMPARE(seed("thmx", {{{"djh", str("XS1")}, {"xh", dec("2")}, {"thh", str("TH1")}, {"lb", str("gj")},
                                {"zsh", str("XS1-2")}, {"cjj", dec("500")}}}),
                 QString());
        // The audit rows the sales and the return wrote per line, as
        // admin::audit writes them: 1001 sold XS1, 1002 sold XS2 and took
        // line 2 of XS1 back; XS0 and XS3 were sold with no operator defined.
        auto audit = [](const char* rzh, const char* gh, const std::string& action, const char* zsh, const char* note) {
            return Cells{{"rzh", str(rzh)}, {"sj", when("2024-01-01 00:00:00")}, {"gh", gh ? str(gh) : Value()},
                         {"dz", Value(action)}, {"bm", str("gj")}, {"dx", str(zsh)}, {"bz", str(note)}};
        };
        QCOMPARE(seed("czrz", {audit("a1", "1001", admin::kSold, "XS1-1", "XS1"), audit("a2", "1001", admin::kSold, "XS1-2", "XS1"),
                               audit("a3", "1002", admin::kSold, "XS2-1", "XS2"), audit("a4", nullptr, admin::kSold, "XS3-1", "XS3"),
                               audit("a5", "1002", admin::kReturned, "XS1-2", "TH1 XS1"),
                               // Another item's row under the same sale number joins nothing.
                               audit("a6", "1002", admin::kSold, "XS9-1", "XS1")}),
                 QString());
        QCOMPARE(seed("czy", {{{"gh", str("1001")}, {"xm", str("王芳")}}, {{"gh", str("1002")}, {"xm", str("李娜")}}}),
                 QString());
    }

private slots:
    void init() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
        for (const Item& i : kItems) QCOMPARE(seed(i.table, {cellsOf(i)}), QString());
        seedSales();
        w = new win_bb;
        w->openWindow();
    }
    void cleanup() {
        for (QWidget* t : QApplication::topLevelWidgets()) t->close();
        QCoreApplication::processEvents();
        dialogs.reset();
    }

    // Every grouping of the stock summary: count, weights, cost and tag
    // prices per group, and the chart's bars equal to the table's.
    void stockSummaryMatchesTheItemsCountedOneByOne() {
        const struct {
            const char* entry;
            std::string (*key)(const Item&);
        } groupings[] = {{"类别", [](const Item& i) { return std::string(i.table); }},
                         {"材料", [](const Item& i) { return std::string(i.cl ? i.cl : ""); }}};
        for (const auto& g : groupings) {
            choose("groupList", g.entry);
            click(w, "showButton");
            QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
            const auto want = expected(g.key);
            ui::DataGrid* grid = w->reportGrid();
            QCOMPARE(grid->rowcount(), long(want.size()));
            long row = 0;
            for (const auto& [key, f] : want) {
                ++row;
                QCOMPARE(grid->getitemstring(row, "g").value_or(""), key);
                QCOMPARE(at(grid, row, "n"), Decimal(f.count));
                QCOMPARE(fen(at(grid, row, "zl")), fen(f.zl));
                QCOMPARE(fen(at(grid, row, "shz")), fen(f.shz));
                QCOMPARE(fen(at(grid, row, "cb")), fen(f.cost));
                QCOMPARE(fen(at(grid, row, "sj")), fen(f.sj));
            }
            QBarSeries* series = bars(w);
            QVERIFY(series);
            QCOMPARE(series->barSets().value(0)->count(), int(want.size()));
            for (int r = 0; r < int(want.size()); ++r)
                QCOMPARE(fen(*Decimal::parse(QString::number(series->barSets()[0]->at(r), 'f', 2).toStdString())),
                         fen(at(grid, r + 1, "cb")));
        }
        // The empty material is named, and the tables by their words.
        QCOMPARE(w->reportGrid()->table()->model()->data(w->reportGrid()->cellOf(1, "g")).toString(),
                 QStringLiteral("（未填）"));
    }

    void ageBandsAndSlowestItems() {
        choose("reportList", "库龄");
        click(w, "showButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        const auto want = expected([](const Item& i) { return std::to_string(band(i)); });
        ui::DataGrid* grid = w->reportGrid();
        QCOMPARE(grid->rowcount(), long(want.size()));
        long row = 0;
        for (const auto& [key, f] : want) {
            ++row;
            QCOMPARE(grid->getitemstring(row, "b").value_or(""), key);
            QCOMPARE(at(grid, row, "n"), Decimal(f.count));
            QCOMPARE(fen(at(grid, row, "cb")), fen(f.cost));
        }
        // Oldest first; the item without any date is not listed; the
        // inspection date stands in for a missing purchase date.
        auto* slow = child<ui::DataGrid>(w, "slowItemsGrid");
        QStringList order;
        for (long r = 1; r <= slow->rowcount(); ++r) order << QString::fromStdString(slow->getitemstring(r, "zsh").value_or(""));
        QCOMPARE(order, (QStringList{"G3", "X3", "G2", "X1", "G1"}));
        QCOMPARE(slow->getitemdecimal(3, "ts"), NDecimal(Decimal(100)));
    }

    // Per day: sales, returns, items, takings, cost, profit and margin, the
    // return netted on its own day; both ends of the range inside.
    void salesPerDayNetOfReturnsMatchTheHeaders() {
        choose("reportList", "销售统计");
        choose("groupList", "按日");
        child<QLineEdit>(w, "fromDateField")->setText(QString::fromStdString(daysAgo(1).substr(0, 10)));
        child<QLineEdit>(w, "toDateField")->setText(QString::fromStdString(daysAgo(0).substr(0, 10)));
        click(w, "showButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        ui::DataGrid* grid = w->reportGrid();
        QCOMPARE(grid->rowcount(), 2L);
        const std::string dayTakings =
            "SELECT (SELECT COALESCE(SUM(zje), 0) FROM xsd WHERE xssj >= ? AND xssj <= ?) - "
            "(SELECT COALESCE(SUM(tje), 0) FROM thd WHERE thsj >= ? AND thsj <= ?)";
        const std::string dayCost =
            "SELECT (SELECT COALESCE(SUM(s.cb), 0) FROM xsmx s WHERE s.djh IN (SELECT djh FROM xsd WHERE xssj >= ? AND xssj <= ?)) - "
            "(SELECT COALESCE(SUM(s.cb), 0) FROM xsmx s, thmx r WHERE s.djh = r.djh AND s.xh = r.xh AND r.thh IN "
            "(SELECT thh FROM thd WHERE thsj >= ? AND thsj <= ?))";
        for (long row = 1; row <= 2; ++row) {
            const std::string day = daysAgo(2 - int(row)).substr(0, 10);
            QCOMPARE(grid->getitemstring(row, "k").value_or(""), day);
            const Value from(*DateTime::parse(day + " 00:00:00")), to(*DateTime::parse(day + " 23:59:59"));
            QCOMPARE(fen(at(grid, row, "je")), figure(dayTakings, {from, to, from, to}));
            QCOMPARE(fen(at(grid, row, "cb")), figure(dayCost, {from, to, from, to}));
            QCOMPARE(fen(at(grid, row, "ml")), fen(at(grid, row, "je") - at(grid, row, "cb")));
        }
        // Day 1: XS1 and XS2, three lines, 3500.10 taken, 2100.25 cost.
        QCOMPARE(at(grid, 1, "xs"), Decimal(2));
        QCOMPARE(at(grid, 1, "js"), Decimal(3));
        QCOMPARE(fen(at(grid, 1, "mll")), QStringLiteral("39.99"));  // 1399.85 / 3500.10
        // Day 2: XS3 sold, TH1 took back a line of 500 costing 300.25.
        QCOMPARE(at(grid, 2, "th"), Decimal(1));
        QCOMPARE(at(grid, 2, "js"), Decimal(0));
        QCOMPARE(fen(at(grid, 2, "je")), QStringLiteral("300.00"));

        // The chart's two bars per day are the takings and the profit.
        QBarSeries* series = bars(w);
        QCOMPARE(series->barSets().size(), 2);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(QString::number(series->barSets()[0]->at(r), 'f', 2), fen(at(grid, r + 1, "je")));
            QCOMPARE(QString::number(series->barSets()[1]->at(r), 'f', 2), fen(at(grid, r + 1, "ml")));
        }

        // By workstation the return counts where it was made.
        choose("groupList", "按工作站");
        click(w, "showButton");
        QCOMPARE(grid->rowcount(), 2L);
        QCOMPARE(grid->getitemstring(1, "k").value_or(""), std::string("前台"));
        QCOMPARE(fen(at(grid, 1, "je")), QStringLiteral("2300.00"));
        QCOMPARE(fen(at(grid, 2, "je")), QStringLiteral("1500.10"));
    }

    // By operator: each line under the operator of its audit row, the
    // return under the one who took it back, lines without one together.
    void salesPerOperatorFollowTheAuditRows() {
        choose("reportList", "销售统计");
        choose("groupList", "按操作员");
        child<QLineEdit>(w, "fromDateField")->setText(QString::fromStdString(daysAgo(1).substr(0, 10)));
        child<QLineEdit>(w, "toDateField")->setText(QString::fromStdString(daysAgo(0).substr(0, 10)));
        click(w, "showButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        ui::DataGrid* grid = w->reportGrid();
        const struct {
            const char* k;
            long sales, returns;
            const char* takings;
        } want[] = {{"", 1, 0, "800.00"}, {"1001 王芳", 1, 0, "1500.00"}, {"1002 李娜", 1, 1, "1500.10"}};
        QCOMPARE(grid->rowcount(), long(std::size(want)));
        for (long row = 1; row <= grid->rowcount(); ++row) {
            const auto& r = want[row - 1];
            QCOMPARE(QString::fromStdString(grid->getitemstring(row, "k").value_or("")), QString::fromUtf8(r.k));
            QCOMPARE(at(grid, row, "xs"), Decimal(r.sales));
            QCOMPARE(at(grid, row, "th"), Decimal(r.returns));
            QCOMPARE(fen(at(grid, row, "je")), QString::fromUtf8(r.takings));
        }
        QCOMPARE(grid->table()->model()->data(grid->cellOf(1, "k")).toString(), QStringLiteral("（未填）"));
    }

    // The chart drawn offscreen has something on it, and goes to a PNG image
    // and a PDF file named through the save dialog.
    void chartRendersAndExports() {
        click(w, "exportChartButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("请先查询")), qPrintable(lastMessage()));
        click(w, "showButton");
        QImage image(w->chart()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        w->chart()->render(&painter);
        painter.end();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 3, qPrintable(QString::number(colours.size())));

        const QString png = QString::fromStdString(workDir()) + "/chart.png";
        const QString pdf = QString::fromStdString(workDir()) + "/chart.pdf";
        dialogs->chooseSavePath(png);
        click(w, "exportChartButton");
        QImage read(png);
        QVERIFY(!read.isNull());
        QVERIFY(read.width() > 100);
        dialogs->chooseSavePath(pdf);
        click(w, "exportChartButton");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4), QByteArray("%PDF"));
        dialogs->chooseSavePath(QString());  // cancelled: nothing happens
        click(w, "exportChartButton");
        QVERIFY(w->statusText().contains(QStringLiteral("chart.pdf")));
    }

    void reversedDateRangeIsRefused() {
        choose("reportList", "销售统计");
        child<QLineEdit>(w, "fromDateField")->setText("2024-03-08");
        child<QLineEdit>(w, "toDateField")->setText("2024-03-07");
        click(w, "showButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("结束日期早于开始日期")), qPrintable(lastMessage()));
    }
};

QTEST_MAIN(ReportsTest)
#include "test_reports.moc"
