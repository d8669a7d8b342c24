// Measures the program's import, reception save, fetch, whole-column replace
// with compute, grid save, grid memory, the shown grid, stock search and export, a sale and the
// day's sales, each beside a
// baseline doing the same work with no layer of ours, in the same run; on
// PostgreSQL then the round trips of each operator action beside a target.
// Usage: vandra_bench [rows...] (100000). With several sizes each runs on a
// fresh database, and the per-row cost of every workload at each later size
// is printed divided by that at the first.
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "admin/audit.h"
#include "admin/password.h"
#include "model/price_columns.h"
#include "runtime/engine/dataview.h"
#include "bench/backup_bench.h"
#include "bench/fluid_bench.h"
#include "bench/measure.h"
#include "model/definitions.h"
#include "bench/raw_odbc.h"
#include "bench/report_bench.h"
#include "bench/rt_bench.h"
#include "bench/sale_bench.h"
#include "bench/sample_file.h"
#include "bench/stock_bench.h"
#include "supplement/price.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/data_grid.h"
#include "reception/win_zsjs.h"

using namespace vandra;
using namespace vandra::bench;

namespace {

const char* kConnect = "DSN=ormul;UID=dba;PWD=73461";

// The file read whole, converted in one call and split on line ends and tabs,
// with no checks and no parsing: the least an import can do.
std::vector<std::vector<std::string>> baselineImport(const std::string& path) {
    std::string gbk;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[1 << 16];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) gbk.append(chunk, n);
        std::fclose(f);
    }
    const std::string utf8 = gbkToUtf8(gbk);
    std::vector<std::vector<std::string>> rows;
    size_t fieldsPerRow = 1;
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::vector<std::string> fields;
        fields.reserve(fieldsPerRow);
        size_t f = start;
        for (size_t tab; (tab = utf8.find('\t', f)) < end; f = tab + 1) fields.emplace_back(utf8, f, tab - f);
        fields.emplace_back(utf8, f, end - f);
        fieldsPerRow = fields.size();
        rows.push_back(std::move(fields));
        start = end + 1;
    }
    return rows;
}

void baselineReceive(const std::vector<std::vector<std::string>>& rows) {
    RawConnection c(kConnect);
    RawStatement insert(c, "INSERT INTO xql (zsh, bsmc, zl, jyrq, sc) VALUES (?, ?, ?, ?, '未售出')");
    for (const auto& r : rows) {
        insert.execute({r[1], r[2], r[3], r[14]}, {false, false, false, true});
        c.commit();
    }
}

struct InlaidRow {
    std::string zsh;
    NDecimal jj, zl, shj, shz, fy, xs, zk, jg, sj, sy;
};

NDecimal dec(const std::string& s) { return s.empty() ? NDecimal() : Decimal::parse(s); }

// The same replace and arithmetic as the compute, in a plain loop, with the sums of the totals line.
void baselineReplaceCompute(std::vector<InlaidRow>& rows) {
    const Decimal xs = *Decimal::parse("1.8");
    NDecimal sumXs = Decimal(0), sumJg = Decimal(0), sumSj = Decimal(0), sumSy = Decimal(0);
    for (auto& r : rows) {
        r.xs = xs;
        sumXs = sumXs + r.xs;
    }
    for (auto& r : rows) {
        const NDecimal jj = r.jj.value_or(0), zl = r.zl.value_or(0), shj = r.shj.value_or(0),
                       shz = r.shz.value_or(0), fy = r.fy.value_or(0);
        NDecimal x = r.xs.value_or(1);
        if (isTrue(equals(x, Decimal(0)))) x = Decimal(1);
        NDecimal zk = r.zk;
        if (isTrue(equals(zk, Decimal(0)))) zk = Decimal(1);
        r.jg = vandra::round((jj * zl + shj * shz + fy) * x, 2);
        r.sj = vandra::round(r.jg * zk, 2);
        r.sy = r.sj - vandra::round(jj * zl, 2) - vandra::round(shj * shz, 2) - fy;
        if (r.jg) sumJg = sumJg + r.jg;
        if (r.sj) sumSj = sumSj + r.sj;
        if (r.sy) sumSy = sumSy + r.sy;
    }
    if (!sumXs || !sumJg) std::abort();
}

void baselineSave(const std::vector<InlaidRow>& rows) {
    RawConnection c(kConnect);
    RawStatement update(c, "UPDATE xql SET xs = ?, jg = ?, sj = ?, sy = ? WHERE zsh = ?");
    for (const auto& r : rows) {
        const std::string jg = r.jg ? r.jg->toString() : "0";
        update.execute({"2.0", jg, jg, "0", r.zsh});
    }
    c.commit();
}

// The rows as text: every cell's characters with a separator after each, as
// in a tab-separated file.
size_t textBytes(const std::vector<std::vector<std::string>>& rows) {
    size_t n = 0;
    for (const auto& r : rows)
        for (const auto& cell : r) n += cell.size() + 1;
    return n;
}

// A sign-in's password check (argon2id at the interactive limits): what an
// operator waits for after typing the password.
void benchLoginCheck() {
    const auto hash = admin::hashPassword("bench-password");
    if (!hash) std::abort();
    bool matched = false;
    const double check = seconds([&] { matched = admin::passwordMatches(*hash, "bench-password"); });
    if (!matched) std::abort();
    std::printf("%-16s password check %6.0f ms\n", "login", check * 1000);
    std::fflush(stdout);
}

// Every workload at `rows` rows on a fresh database; false on a failure.
bool runAt(long rows) {
    costs().size = rows;
    test::connectFresh();
    std::printf("vandra benchmark: %ld rows on %s\n", rows, test::driverName());
    std::fflush(stdout);

    const std::string file = test::workDir() + "/diamonds.txt";
    writeDiamondFile(file, rows);
    test::ScriptedDialogs dialogs;

    // Import and reception save through the diamond reception window.
    auto* window = new win_zsjs();
    window->openWindow();
    auto* dw = window->findChild<ui::DataGrid*>("dw_1");
    dialogs.chooseFile(QString::fromStdString(file));
    const double importProgram = seconds([&] { window->findChild<QPushButton*>("cb_1")->click(); });
    std::vector<std::vector<std::string>> parsed;
    const double importBaseline = seconds([&] { parsed = baselineImport(file); });
    if (dw->rowcount() != rows || long(parsed.size()) != rows) {
        std::fprintf(stderr, "import gave %ld rows: %s\n", dw->rowcount(), dw->lastError().c_str());
        return false;
    }
    report("import", rows, importProgram, importBaseline);

    const double receiveProgram = seconds([&] { window->findChild<QPushButton*>("cb_2")->click(); });
    const QString summary = dialogs.messages.empty() ? QString() : dialogs.messages.back().text;
    if (!summary.startsWith(QStringLiteral("共存入%1条记录。").arg(rows))) {
        std::fprintf(stderr, "reception save: %s\n", qPrintable(summary));
        return false;
    }
    window->close();
    sqlca().execute("DELETE FROM xql");
    sqlca().commit();
    const double receiveBaseline = seconds([&] { baselineReceive(parsed); });
    report("reception save", rows, receiveProgram, receiveBaseline);

    // Fetch into the inlaid grid, and its memory beside the bytes of the text it holds.
    const std::vector<Value> range = {Value(DateTime(Date{2024, 1, 1})),
                                      Value(DateTime(Date{2024, 1, 31}, Time{23, 59, 59}))};
    auto grid = std::make_unique<ui::DataGrid>(nullptr, "dw_1", "datawin_jk_xql");
    grid->settransobject(sqlca());
    long fetched = 0;
    const long long heapBefore = heapInUse(), residentBefore = residentBytes();
    const double fetchProgram = seconds([&] { fetched = grid->retrieve(range); });
    const long long gridBytes = heapInUse() - heapBefore;
    const long long residentGrowth = residentBytes() - residentBefore;
    std::vector<std::vector<std::string>> raw;
    const double fetchBaseline = seconds([&] {
        RawConnection c(kConnect);
        raw = rawFetch(c, engine::selectSql(engine::definition("datawin_jk_xql"), sqlca().dialect()),
                       {"2024-01-01 00:00:00", "2024-01-31 23:59:59"});
    });
    if (fetched != rows || long(raw.size()) != rows) {
        std::fprintf(stderr, "fetch gave %ld rows: %s\n", fetched, grid->lastError().c_str());
        return false;
    }
    report("fetch", rows, fetchProgram, fetchBaseline);

    // Whole-column replace and compute with the totals line following.
    std::vector<InlaidRow> plain;
    const auto& def = engine::definition("datawin_jk_xql");
    auto col = [&](const char* name) { return size_t(def.columnIndex(name)); };
    for (const auto& r : raw)
        plain.push_back({r[col("zsh")], dec(r[col("jj")]), dec(r[col("zl")]), dec(r[col("shj")]), dec(r[col("shz")]),
                         dec(r[col("fy")]), dec(r[col("xs")]), dec(r[col("zk")]), {}, {}, {}});
    QCoreApplication::processEvents();  // the grid's layout after the fetch is not the compute's work
    const double computeProgram = seconds([&] {
        const Value xs(*Decimal::parse("1.8"));
        grid->setitems(1, fetched, "xs", xs);
        supplement::computeInlaidRows(grid->view());
        for (size_t t = 0; t < def.totals.size(); ++t) grid->view().total(t);
        QCoreApplication::processEvents();
    });
    const double computeBaseline = seconds([&] { baselineReplaceCompute(plain); });
    report("replace+compute", rows, computeProgram, computeBaseline);

    // Save of every modified row with its audit rows (one per item, its
    // changed prices old and new, as the supplement window writes them), and
    // the same UPDATEs on the driver.
    int saved = 0;
    size_t audited = 0;
    const double saveProgram = seconds([&] {
        const auto entries = admin::changedRows(grid->view(), admin::kPriceChange, &model::isPriceColumn);
        audited = entries.size();
        saved = grid->update();
        if (saved == 1 && !admin::audit(sqlca(), entries).ok()) saved = -1;
        if (saved == 1) sqlca().commit();
    });
    if (saved != 1) {
        std::fprintf(stderr, "save failed: %s\n", grid->lastError().c_str());
        return false;
    }
    const double saveBaseline = seconds([&] { baselineSave(plain); });
    report("grid save", rows, saveProgram, saveBaseline);
    std::printf("%-16s %zu audit rows written with the save\n", "", audited);
    benchLoginCheck();

    const size_t text = textBytes(raw);
    std::printf("%-16s grid %8.1f MB   text %8.1f MB   ratio %5.2f   (resident growth during the fetch %.1f MB)\n",
                "memory", gridBytes / 1e6, text / 1e6, double(gridBytes) / double(text), residentGrowth / 1e6);
    record("memory", rows, double(gridBytes), double(text));
    grid.reset();
    return benchFluidGrid(rows) && benchStock(rows) && benchSales(rows) && benchReports(rows) && benchBackup(rows) &&
           benchRoundTrips();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VANDRA_SQLITE_SYNC", "FULL", 0);  // as the data source run.sh defines
    QApplication app(argc, argv);
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes.push_back(100000);
    // VANDRA_BENCH_ONLY=round-trips counts the round trips alone (on PostgreSQL);
    // =reports runs the reports and the repricing alone at each size.
    const std::string only = std::getenv("VANDRA_BENCH_ONLY") ? std::getenv("VANDRA_BENCH_ONLY") : "";
    if (only == "round-trips") return benchRoundTrips() ? 0 : 1;
    if (only == "reports") {
        for (long rows : sizes)
            if (rows <= 0 || !benchReportsAlone(rows)) return 1;
        for (size_t i = 1; i < sizes.size(); ++i) reportScaling(sizes[0], sizes[i]);
        return 0;
    }
    for (long rows : sizes)
        if (rows <= 0 || !runAt(rows)) return 1;
    for (size_t i = 1; i < sizes.size(); ++i) reportScaling(sizes[0], sizes[i]);
    return 0;
}
