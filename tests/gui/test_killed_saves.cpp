// The program killed (SIGKILL) in the middle of a save, on SQLite (WAL, FULL
// sync) and PostgreSQL. A reception save commits row by row: afterwards the
// rows stored are the file's first rows, each whole with all its fields, and
// the rest are absent. A grid save is one transaction: all its changes or
// none. SQLite's integrity check is ok, and the program starts and saves
// again. The program runs as save_worker, which says when its save is under
// way; the test then waits a random moment and kills it. A sale is one unit
// of work too: the worker stops before each of its statements in turn, and
// before and after its commit, and is killed there; the sale is then stored
// whole (header, lines, item states, its number) or not at all.
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include "tests/support/files.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

// Rows enough that a save is still running well after it has said "saving".
constexpr int kReceived = 20000, kSupplemented = 80000;
constexpr int kLongestDelayMs = 200;

using Row = std::vector<std::optional<std::string>>;

std::vector<Row> query(const std::string& sql) {
    Transaction tx;
    test::connectOther(tx);
    auto st = tx.prepare(sql);
    if (st->execute() < 0) throw std::runtime_error(sql + ": " + tx.sqlerrtext());
    std::vector<Row> rows;
    while (st->fetch()) {
        Row row;
        for (int c = 1; c <= st->columnCount(); ++c) row.push_back(st->text(c));
        rows.push_back(row);
    }
    return rows;
}

long long number(const std::string& sql) { return std::stoll(query(sql).at(0).at(0).value_or("-1")); }

// What certificate i of the received file holds, as the file gives it.
struct Received {
    QString zsh, zl, jyrq;
};
Received received(int i) {
    return {QStringLiteral("K%1").arg(i, 6, 10, QChar('0')),
            QStringLiteral("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QChar('0')),
            QStringLiteral("2024-02-%1 %2:%3:%4")
                .arg(i % 28 + 1, 2, 10, QChar('0'))
                .arg(i % 24, 2, 10, QChar('0'))
                .arg(i % 60, 2, 10, QChar('0'))
                .arg(i / 60 % 60, 2, 10, QChar('0'))};
}

QString receivedFile(const QString& name, int first, int count) {
    QStringList lines;
    for (int i = first; i < first + count; ++i) {
        const Received r = received(i);
        lines << test::diamondLine(r.zsh, "钻石", r.zl, r.jyrq, "镶嵌");
    }
    return test::writeGbkFile(name, lines);
}

// `count` unsold inlaid items inspected on 2024-03-day, with no costs and no pricing factor.
void seedItems(const std::string& prefix, int count, int day) {
    Transaction tx;
    test::connectOther(tx);
    const int rc = tx.execute(
        "INSERT INTO xql (zsh, zl, jyrq, sc) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < " + std::to_string(count) + ") SELECT ? || (100000 + i), 1.5, ?, ? FROM n",
        {ColumnType::Text, ColumnType::DateTime, ColumnType::Text},
        {Value(prefix), Value(DateTime(Date{2024, 3, day}, Time{10, 0, 0})), Value(std::string("未售出"))});
    if (rc != 0 || tx.commit() != 0) throw std::runtime_error("seed: " + tx.sqlerrtext());
}

// The lines the worker printed so far.
QStringList linesOf(QProcess& worker) {
    QStringList lines;
    while (worker.canReadLine()) lines << QString::fromUtf8(worker.readLine()).trimmed();
    return lines;
}

// Runs the worker to its end; its "saved" line.
QString runToTheEnd(const QStringList& args) {
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(VANDRA_SAVE_WORKER, args);
    if (!worker.waitForFinished(60000) || worker.exitCode() != 0) return QStringLiteral("(worker failed)");
    for (const QString& line : linesOf(worker))
        if (line.startsWith("saved")) return line;
    return QStringLiteral("(no save)");
}

// The items of the sale killed at step `step`.
QStringList saleItems(int step) {
    QStringList items;
    for (int i = 1; i <= 3; ++i) items << QStringLiteral("P%1-%2").arg(step, 2, 10, QChar('0')).arg(i);
    return items;
}

bool integrityOk() {
    if (!test::dialect().databaseIsLocalFile()) return true;  // a server keeps its own files whole
    const auto rows = query("PRAGMA integrity_check");
    return rows.size() == 1 && rows[0][0] == std::optional<std::string>("ok");
}

}  // namespace

class KilledSavesTest : public QObject {
    Q_OBJECT

    // Starts the worker, waits until its save is under way, lets it run a
    // random moment more and kills it. Fails if the save ended first.
    void killInTheMiddle(const QStringList& args) {
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(VANDRA_SAVE_WORKER, args);
        QStringList said;
        while (!said.contains("saving")) {
            QVERIFY2(worker.waitForReadyRead(60000), "the worker stopped before its save");
            said << linesOf(worker);
            for (const QString& line : said) QVERIFY2(!line.startsWith("saved"), "the save ended before the kill");
        }
        const int delay = QRandomGenerator::global()->bounded(kLongestDelayMs);
        qInfo("killed %d ms after the save said it was under way", delay);
        QThread::msleep(delay);
        worker.kill();
        QVERIFY(worker.waitForFinished(10000));
        said << linesOf(worker);
        QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
        for (const QString& line : said) QVERIFY2(!line.startsWith("saved"), "the save ended before the kill");
    }

    // Starts the worker, and kills it where it says it has paused; that line,
    // or the worker's last line when it ran to its end without pausing.
    QString killWherePaused(const QStringList& args) {
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(VANDRA_SAVE_WORKER, args);
        QStringList said;
        for (;;) {
            const bool more = worker.waitForReadyRead(60000);
            said << linesOf(worker);
            for (const QString& line : said)
                if (line.startsWith("paused")) {
                    worker.kill();
                    worker.waitForFinished(10000);
                    return worker.exitStatus() == QProcess::CrashExit ? line : QStringLiteral("(not killed)");
                }
            if (!more) break;
        }
        worker.waitForFinished(10000);
        return said.isEmpty() ? QStringLiteral("(nothing said)") : said.back();
    }

    // The sale of `items` wholly stored (`stored`) or wholly absent, and the
    // `sales` stored so far each whole, with numbers counted once each.
    void checkSale(const QStringList& items, bool stored, int sales) {
        const QString in = "('" + items.join("', '") + "')";
        const auto states = query(("SELECT sc, scsj FROM gj WHERE zsh IN " + in).toStdString());
        QCOMPARE(states.size(), size_t(3));
        for (const Row& state : states) {
            QCOMPARE(QString::fromStdString(state[0].value_or("")), stored ? QStringLiteral("已售出") : QStringLiteral("未售出"));
            QCOMPARE(state[1].has_value(), stored);
        }
        QCOMPARE(number(("SELECT COUNT(*) FROM xsmx WHERE zsh IN " + in).toStdString()), stored ? 3LL : 0LL);
        QCOMPARE(number("SELECT COUNT(*) FROM xsd"), (long long)sales);
        QCOMPARE(number("SELECT COUNT(*) FROM xsmx"), 3LL * sales);
        QCOMPARE(number("SELECT COUNT(*) FROM xsd WHERE zje = 300 AND 3 = (SELECT COUNT(*) FROM xsmx "
                        "WHERE xsmx.djh = xsd.djh)"),
                 (long long)sales);
        QCOMPARE(number("SELECT COUNT(*) FROM djxh WHERE lx = 'XS' AND xh <> " + std::to_string(sales)), 0LL);
    }

private slots:
    void initTestCase() { qputenv("VANDRA_SQLITE_SYNC", "FULL"); }

    void receptionSave() {
        test::connectFresh();
        sqlca().disconnect();
        killInTheMiddle({"receive", receivedFile("killed.txt", 1, kReceived)});
        if (QTest::currentTestFailed()) return;

        // The rows stored are the file's first rows, each with every field it had.
        const auto rows = query("SELECT zsh, bsmc, zl, jyrq, sc FROM xql ORDER BY zsh");
        qInfo("%zu of %d rows stored before the kill", rows.size(), kReceived);
        QVERIFY(!rows.empty() && rows.size() < size_t(kReceived));
        for (size_t k = 0; k < rows.size(); ++k) {
            const Received r = received(int(k) + 1);
            const Row& row = rows[k];
            QCOMPARE(QString::fromStdString(row[0].value_or("")), r.zsh);
            QCOMPARE(QString::fromStdString(row[1].value_or("")), QStringLiteral("钻石"));
            QCOMPARE(row[2] ? Decimal::parse(*row[2]) : NDecimal(), Decimal::parse(r.zl.toStdString()));
            QCOMPARE(QString::fromStdString(row[3].value_or("")).left(19), r.jyrq);
            QCOMPARE(QString::fromStdString(row[4].value_or("")), QStringLiteral("未售出"));
        }
        QVERIFY(integrityOk());

        // The program starts again and saves.
        QCOMPARE(runToTheEnd({"receive", receivedFile("again.txt", 900001, 3)}),
                 QStringLiteral("saved 共存入3条记录。"));
        QCOMPARE(number("SELECT COUNT(*) FROM xql"), (long long)(rows.size() + 3));
    }

    void gridSave() {
        test::connectFresh();
        sqlca().disconnect();
        seedItems("G", kSupplemented, 7);
        seedItems("H", 3, 8);
        killInTheMiddle({"supplement", "7", "777"});
        if (QTest::currentTestFailed()) return;

        // Both changed columns of every row, or nothing at all.
        const auto counts = query(
            "SELECT COUNT(*), COUNT(fy), COUNT(xs), SUM(CASE WHEN fy = 777 AND xs = 3 THEN 1 ELSE 0 END) FROM xql "
            "WHERE zsh LIKE 'G%'")[0];
        const long long rows = std::stoll(*counts[0]), costs = std::stoll(*counts[1]),
                        factors = std::stoll(*counts[2]), both = std::stoll(counts[3].value_or("0"));
        qInfo("%lld of %d rows changed when the save was killed", both, kSupplemented);
        QCOMPARE(rows, (long long)kSupplemented);
        QVERIFY2(both == 0 || both == kSupplemented, qPrintable(QString::number(both)));
        QCOMPARE(costs, both);
        QCOMPARE(factors, both);
        // The save's audit rows went with it: one per changed item, or none.
        QCOMPARE(number("SELECT COUNT(*) FROM czrz WHERE dx LIKE 'G%'"), both);
        QVERIFY(integrityOk());

        QCOMPARE(runToTheEnd({"supplement", "8", "555"}), QStringLiteral("saved"));  // and told nothing
        QCOMPARE(number("SELECT COUNT(*) FROM xql WHERE fy = 555 AND xs = 3"), 3LL);
        QCOMPARE(number("SELECT COUNT(*) FROM czrz WHERE dx LIKE 'H%'"), 3LL);
    }


    void sale() {
        test::connectFresh();
        constexpr int kMostSteps = 30;
        std::vector<test::Cells> items;
        for (int step = 1; step <= kMostSteps; ++step)
            for (const QString& zsh : saleItems(step))
                items.push_back({{"zsh", Value(zsh.toStdString())}, {"jyrq", Value(DateTime(Date{2024, 3, 1}))},
                                 {"sc", Value(std::string("未售出"))}, {"sj", Value(Decimal(100))}});
        for (const test::Cells& row : items) QVERIFY(test::insertRow(sqlca(), "gj", row));
        QCOMPARE(sqlca().commit(), 0);
        sqlca().disconnect();

        int sales = 0;
        bool committed = false;
        for (int step = 1;; ++step) {
            QVERIFY2(step <= kMostSteps, "the sale never ended");
            QStringList args{"sell", QString::number(step)};
            const QString said = killWherePaused(args + saleItems(step));
            qInfo("step %d: %s", step, qPrintable(said));
            if (said.startsWith("sold")) {  // past the sale's last step: the program sells as before
                checkSale(saleItems(step), true, ++sales);
                break;
            }
            QVERIFY2(said.startsWith("paused"), qPrintable(said));
            // Killed before the commit: nothing; at the commit's return or after: all of it.
            if (committed) ++sales;
            checkSale(saleItems(step), committed, sales);
            if (QTest::currentTestFailed()) return;
            committed = committed || said.endsWith("COMMIT");
        }
        QVERIFY(committed);
        QVERIFY(integrityOk());
    }
};

QTEST_MAIN(KilledSavesTest)
#include "test_killed_saves.moc"
