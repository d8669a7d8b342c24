// Stock search and export at full size: the items split over both item
// tables, found through the search window by an inspection-date range that
// holds them all, by a number's start and by scanner-style lookups of single
// numbers; then the whole result written to a workbook and to a CSV file.
// Each beside a plain SELECT of the same rows on the driver.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <malloc.h>

#include "runtime/engine/dataview.h"
#include "runtime/export/export_file.h"
#include "bench/measure.h"
#include "bench/raw_odbc.h"
#include "bench/stock_bench.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/data_grid.h"
#include "stock/win_kccx.h"
#include "stock/win_pd.h"

namespace vandra::bench {
namespace {

const char* kConnect = "DSN=ormul;UID=dba;PWD=73461";

// Pendants get the items whose number ends in an even digit.
bool splitOverBothTables() {
    const std::string even = "substr(zsh, length(zsh), 1) IN ('0', '2', '4', '6', '8')";
    const char* columns = "zsh, mc, pm, cl, zl, jj, jg, sj, sc, jyrq";
    if (sqlca().execute(std::string("INSERT INTO gj (") + columns + ") SELECT zsh, bsmc, pm, cl, zl, jj, jg, sj, sc, jyrq FROM xql WHERE " + even) != 0 ||
        sqlca().execute("DELETE FROM xql WHERE " + even) != 0 || sqlca().commit() != 0) {
        std::fprintf(stderr, "split: %s\n", sqlca().sqlerrtext().c_str());
        return false;
    }
    // The DELETE leaves half of xql's rows dead on PostgreSQL: cleared now, so
    // that the first search timed does not pay for the benchmark's own setup.
    if (sqlca().dialect().name() == std::string("PostgreSQL")) {
        RawConnection c(kConnect);
        SQLSetConnectAttr(c.dbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        c.exec("VACUUM ANALYZE xql");
        c.exec("VACUUM ANALYZE gj");
    }
    return true;
}

// The plain SELECT: the same columns of both tables with the same condition,
// and whether the other table holds the number, no layer of ours.
std::string plainSelect(const std::string& condition) {
    const char* both[][3] = {{"gj", "mc", "xql"}, {"xql", "bsmc", "gj"}};
    std::string sql;
    for (const auto& [table, name, other] : both)
        sql += std::string(sql.empty() ? "" : " UNION ALL ") + "SELECT zsh, " + name +
               ", pm, cl, zl, jj, jg, sj, sc, jyrq, CASE WHEN EXISTS (SELECT 1 FROM " + other + " WHERE " + other +
               ".zsh = " + table + ".zsh) THEN '1' ELSE '0' END FROM " + table + " WHERE " + condition;
    return sql;
}

void search(win_kccx& w, const QString& number, const QString& how, const QString& from, const QString& to) {
    w.findChild<QLineEdit*>("numberField")->setText(number);
    auto* fs = w.findChild<QComboBox*>("matchList");
    fs->setCurrentIndex(fs->findText(how));
    test::setDateBound(&w, "fromDate", from);
    test::setDateBound(&w, "toDate", to);
    w.findChild<QPushButton*>("searchButton")->click();
}

// Stock-take scans: numbers typed in lower case into the stock-take window,
// each found by its item's number in either case and stored with a commit,
// beside the plain statements of an exact-case scan (both item tables, the
// count's earlier scans, the next sequence number, the insert) and a commit.
bool benchStocktakeScans(long rows) {
    const long scans = std::min(rows, 300L);
    char number[16];
    win_pd w;
    w.openWindow();
    auto* field = w.findChild<QLineEdit*>("scanField");
    auto* last = w.findChild<QLabel*>("lastScanLabel");
    long found = 0;
    const double program = seconds([&] {
        for (long i = 0; i < scans; ++i) {
            std::snprintf(number, sizeof number, "zs%08ld", (i * 7919) % rows);
            field->setText(QString::fromLatin1(number));
            QTest::keyClick(field, Qt::Key_Return);
            found += last->text().startsWith(QStringLiteral("在库未售"));
        }
    });
    RawConnection c(kConnect);
    const double baseline = seconds([&] {
        RawStatement gj(c, "SELECT sc FROM gj WHERE zsh = ?"), xql(c, "SELECT sc FROM xql WHERE zsh = ?"),
            before(c, "SELECT xh FROM pdmx WHERE pdh = 999999 AND zsh = ?"),
            next(c, "SELECT MAX(xh) FROM pdmx WHERE pdh = 999999"),
            insert(c, "INSERT INTO pdmx (pdh, xh, zsh, jg, smsj) VALUES (999999, ?, ?, '1', ?)");
        for (long i = 0; i < scans; ++i) {
            std::snprintf(number, sizeof number, "ZS%08ld", (i * 7919) % rows);
            for (RawStatement* st : {&gj, &xql, &before}) {
                st->execute({number});
                fetchAll(*st);
            }
            next.execute({});
            fetchAll(next);
            insert.execute({std::to_string(i + 1), number, "2024-01-01 00:00:00"}, {false, false, true});
            c.commit();
        }
    });
    if (found != scans) {
        std::fprintf(stderr, "stock-take found %ld of %ld scanned\n", found, scans);
        return false;
    }
    report("stocktake scan", scans, program, baseline);
    return true;
}

}  // namespace

bool benchStock(long rows) {
    if (!splitOverBothTables()) return false;
    win_kccx w;
    w.openWindow();
    ui::DataGrid* grid = w.findChild<ui::DataGrid*>("resultGrid");
    RawConnection c(kConnect);
    const Dialect& dialect = sqlca().dialect();
    const std::string inRange = dialect.comparable("jyrq", ColumnType::DateTime) + " >= " +
                                dialect.comparable("?", ColumnType::DateTime) + " AND " +
                                dialect.comparable("jyrq", ColumnType::DateTime) + " <= " +
                                dialect.comparable("?", ColumnType::DateTime);

    // Every item, by the inspection-date range, until the window has laid the result out.
    const double rangeProgram = seconds([&] {
        search(w, {}, {}, "2024-01-01", "2024-01-31");
        QCoreApplication::processEvents();
    });
    long plain = 0;
    const double rangeBaseline = seconds([&] {
        RawStatement st(c, plainSelect(inRange));
        st.execute({"2024-01-01 00:00:00", "2024-01-31 23:59:59", "2024-01-01 00:00:00", "2024-01-31 23:59:59"},
                    {true, true, true, true});
        plain = fetchAll(st);
    });
    if (grid->rowcount() != rows || plain != rows) {
        std::fprintf(stderr, "search found %ld and %ld of %ld rows: %s\n", grid->rowcount(), plain, rows,
                     grid->lastError().c_str());
        return false;
    }
    report("search range", rows, rangeProgram, rangeBaseline);
    std::printf("%-16s %ld items found in %.3f s (plain SELECT %.3f s)\n", "search range", rows, rangeProgram,
                rangeBaseline);

    // The next search first drops that result: its rows freed, the grid's
    // rows and row headers emptied. Timed on its own, per row dropped, so
    // that the number-start search below is timed for the rows it finds;
    // and from a trimmed heap, so that it does not pay for handing back to
    // the system what the driver and the plain SELECT freed before it.
    malloc_trim(0);
    const double drop = seconds([&] {
        grid->view().reset();
        QCoreApplication::processEvents();
    });
    std::printf("%-16s %ld rows in %.1f ms\n", "drop result", rows, drop * 1e3);
    record("drop result", rows, drop);

    // The items whose number starts with ZS00001 (a thousand of them).
    const double prefixProgram = seconds([&] { search(w, "ZS00001", "开头相同", {}, {}); });
    const long prefixRows = grid->rowcount();
    const double prefixBaseline = seconds([&] {
        RawStatement st(c, plainSelect("zsh >= ? AND zsh < ?"));
        st.execute({"ZS00001", "ZS00002", "ZS00001", "ZS00002"});
        plain = fetchAll(st);
    });
    if (prefixRows != plain || prefixRows == 0) {
        std::fprintf(stderr, "prefix search found %ld, plain %ld\n", prefixRows, plain);
        return false;
    }
    report("search prefix", prefixRows, prefixProgram, prefixBaseline);

    // Scanner lookups: a number typed and Enter, one item each.
    const long lookups = std::min(rows, 500L);
    auto* field = w.findChild<QLineEdit*>("numberField");
    test::setDateBound(&w, "fromDate", {});
    test::setDateBound(&w, "toDate", {});
    w.findChild<QComboBox*>("matchList")->setCurrentIndex(0);
    long hits = 0;
    char number[16];
    const double lookupProgram = seconds([&] {
        for (long i = 0; i < lookups; ++i) {
            std::snprintf(number, sizeof number, "ZS%08ld", (i * 7919) % rows);
            field->setText(QString::fromLatin1(number));
            QTest::keyClick(field, Qt::Key_Return);
            hits += grid->rowcount();
        }
    });
    long plainHits = 0;
    const double lookupBaseline = seconds([&] {
        RawStatement st(c, plainSelect("zsh = ?"));
        for (long i = 0; i < lookups; ++i) {
            std::snprintf(number, sizeof number, "ZS%08ld", (i * 7919) % rows);
            st.execute({number, number});
            plainHits += fetchAll(st);
        }
    });
    if (hits != lookups || plainHits != lookups) {
        std::fprintf(stderr, "lookups found %ld and %ld of %ld\n", hits, plainHits, lookups);
        return false;
    }
    report("search number", lookups, lookupProgram, lookupBaseline);

    // The whole result exported, beside the plain SELECT of the same rows.
    search(w, {}, {}, "2024-01-01", "2024-01-31");
    const std::string base = test::workDir() + "/stock";
    for (const auto& [name, format, path] :
         {std::tuple{"export xlsx", exporting::Format::Xlsx, base + ".xlsx"},
          std::tuple{"export csv", exporting::Format::Csv, base + ".csv"}}) {
        exporting::ExportOutcome outcome;
        const double program = seconds([&] { outcome = exporting::exportView(grid->view(), path, format); });
        if (!outcome.ok) {
            std::fprintf(stderr, "%s: %s\n", name, outcome.detail.c_str());
            return false;
        }
        report(name, rows, program, rangeBaseline);
    }
    return benchStocktakeScans(rows);
}

}  // namespace vandra::bench
