// Each action as the operator takes it, through the real windows, with the
// data source routed through a counting relay that delays each way of every
// round trip by 25 ms, counted and timed: the program's start on an
// existing database, a reception save, the inlaid supplement window opened
// and a date range fetched, a scanner lookup in the stock search, a scan in
// an open stock-take and a code-table save of ten rows.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/vandra.h"
#include "app/win_main.h"
#include "bench/rt_bench.h"
#include "bench/rt_relay.h"
#include "bench/sample_file.h"
#include "controls/uo_comctl_datetime.h"
#include "reception/win_zsjs.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/registry.h"
#include "stock/win_dmb.h"
#include "stock/win_kccx.h"
#include "stock/win_pd.h"
#include "supplement/win_bcsj_xql.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"

namespace vandra::bench {
namespace {

constexpr long kCertificates = 20;
// Added by the relay to each way of every round trip: a server across a city.
constexpr int kDelayMs = 25;

// Round trips of `action`, printed beside the target (per `per` when the
// action handles several items), and the time it took with the relay's delay.
struct Counter {
    RoundTripRelay& relay;
    bool withinTargets = true;
    void operator()(const char* action, long target, const std::function<void()>& work, long per = 1) {
        relay.reset();
        const auto start = std::chrono::steady_clock::now();
        work();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double trips = double(relay.count()) / double(per);
        std::printf("%-16s %-34s %6.1f round trips   target <= %ld   %6.3f s at +%d ms each way\n", "round trips",
                    action, trips, target, took / double(per), kDelayMs);
        std::fflush(stdout);
        withinTargets = withinTargets && trips <= double(target);
    }
};

void type(QWidget& w, const char* field, const char* text) {
    auto* edit = w.findChild<QLineEdit*>(field);
    edit->setText(QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
}

void click(QWidget& w, const char* button) { w.findChild<QPushButton*>(button)->click(); }

void countWindows(Counter& count, test::ScriptedDialogs& dialogs) {
    const std::string file = test::workDir() + "/round_trips.txt";
    writeDiamondFile(file, kCertificates);
    win_zsjs reception;
    reception.openWindow();
    dialogs.chooseFile(QString::fromStdString(file));
    click(reception, "cb_1");
    count("reception, per certificate", 2, [&] { click(reception, "cb_2"); }, kCertificates);
    reception.close();
    dialogs.messages.clear();  // the reception's summary; any later message is a failure

    count("supplement open + 日期确定", 6, [&] {
        win_bcsj_xql w;
        w.openWindow();
        w.findChild<uo_comctl_datetime*>("uo_1")->of_setdate(Date{2024, 1, 1});
        w.findChild<uo_comctl_datetime*>("uo_2")->of_setdate(Date{2024, 1, 31});
        click(w, "cb_1");
        w.close();
    });

    win_kccx search;
    search.openWindow();
    count("scanner lookup", 2, [&] { type(search, "numberField", "ZS00000003"); });
    search.close();

    win_pd stocktake;
    stocktake.openWindow();
    type(stocktake, "scanField", "ZS00000001");
    count("stock-take scan", 2, [&] { type(stocktake, "scanField", "ZS00000002"); });
    stocktake.close();

    win_dmb codes;
    codes.openWindow();
    codes.findChild<QComboBox*>("tableList")->setCurrentIndex(3);  // 品名
    ui::DataGrid* grid = codes.grid();
    for (int i = 0; i < 10; ++i) {
        click(codes, "addButton");
        grid->setitem(grid->rowcount(), "pm", Value("品名" + std::to_string(i)));
    }
    count("code-table save, 10 rows", 4, [&] { click(codes, "saveButton"); });
    codes.close();
}

}  // namespace

bool benchRoundTrips() {
    if (test::driver() != test::Driver::PostgreSQL) return true;
    test::connectFresh();
    RoundTripRelay relay(std::getenv("VANDRA_PG_HOST") ? std::getenv("VANDRA_PG_HOST") : "/tmp",
                         std::getenv("VANDRA_PG_PORT") ? std::getenv("VANDRA_PG_PORT") : "5432", test::workDir());
    if (!relay.listening()) {
        std::fprintf(stderr, "round trips: the relay could not listen\n");
        return false;
    }
    test::routeOrmulThrough(relay.hostDir());
    relay.setDelay(kDelayMs);
    test::ScriptedDialogs dialogs;
    Counter count{relay};
    application app;
    app.create();
    bool opened = false;
    count("program start", 5, [&] { opened = app.open({}); });
    if (!opened) {
        std::fprintf(stderr, "round trips: the program did not start\n");
        return false;
    }
    countWindows(count, dialogs);
    ui::ref<win_main>().get()->close();
    app.destroy();
    if (!dialogs.messages.empty())
        std::fprintf(stderr, "round trips: %s\n", qPrintable(dialogs.messages.back().text));
    std::printf("%-16s %s\n", "round trips", count.withinTargets ? "all within their targets" : "some above their targets");
    std::fflush(stdout);
    return dialogs.messages.empty();
}

}  // namespace vandra::bench
