// Four workstations at once on one PostgreSQL database: each receives its own
// certificate file (overlapping its neighbour's by ten certificates) and
// supplements an inspection-date range that overlaps the others'. Every
// certificate must be stored once or reported, no save may overwrite another
// workstation's change unseen, and the stored prices must agree with the
// stored inputs row by row.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "tests/support/files.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

constexpr int kWorkers = 4, kRowsEach = 40, kStep = 30;

QString certificate(int i) { return QStringLiteral("W%1").arg(i, 4, 10, QChar('0')); }
int dayOf(int i) { return i % 28 + 1; }

QString workerFile(int k) {
    QStringList lines;
    for (int i = k * kStep; i < k * kStep + kRowsEach; ++i)
        lines << test::diamondLine(certificate(i), "钻石", "1.25",
                                   QStringLiteral("2024-01-%1 12:00:00").arg(dayOf(i), 2, 10, QChar('0')), "镶嵌");
    return test::writeGbkFile(QStringLiteral("worker%1.txt").arg(k), lines);
}

std::vector<std::vector<std::optional<std::string>>> query(const std::string& sql) {
    Transaction tx;
    test::connectOther(tx);
    auto st = tx.prepare(sql);
    st->execute();
    std::vector<std::vector<std::optional<std::string>>> rows;
    while (st->fetch()) {
        std::vector<std::optional<std::string>> row;
        for (int c = 1; c <= st->columnCount(); ++c) row.push_back(st->text(c));
        rows.push_back(row);
    }
    return rows;
}

NDecimal dec(const std::optional<std::string>& s) { return s ? Decimal::parse(*s) : NDecimal(); }

}  // namespace

class WorkstationsTest : public QObject {
    Q_OBJECT
private slots:
    void fourWorkstationsReceiveAndSupplementTogether() {
        if (test::dialect().databaseIsLocalFile()) QSKIP("several workstations share a database server");
        test::connectFresh();
        sqlca().disconnect();

        std::vector<std::unique_ptr<QProcess>> workers;
        for (int k = 0; k < kWorkers; ++k) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            const int from = k * 5 + 1, to = k * 5 + 12;
            p->start(VANDRA_WORKER, {workerFile(k), QString::number(from), QString::number(to),
                                     QString::number(k + 1)});
            workers.push_back(std::move(p));
        }
        // Everyone receives first; then all fetch and compute; then the saves go out at once.
        std::vector<QStringList> outputs(workers.size());
        for (int step = 0; step < 2; ++step) {
            for (size_t k = 0; k < workers.size(); ++k) {
                auto& p = workers[k];
                while (outputs[k].isEmpty() || outputs[k].last() != "ready") {
                    while (!p->canReadLine()) QVERIFY2(p->waitForReadyRead(180000), "a workstation stopped");
                    outputs[k] << QString::fromUtf8(p->readLine()).trimmed();
                }
                outputs[k].removeLast();
            }
            for (auto& p : workers) {  // written at once: QProcess writes its buffer only when waited for
                p->write("go\n");
                QVERIFY(p->waitForBytesWritten(10000));
            }
        }

        long storedTotal = 0;
        int saves = 0, conflicts = 0;
        for (size_t k = 0; k < workers.size(); ++k) {
            auto& p = workers[k];
            QVERIFY(p->waitForFinished(180000));
            QCOMPARE(p->exitCode(), 0);
            const QStringList out =
                outputs[k] + QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            QVERIFY2(!out.isEmpty() && out.first().startsWith("received "), qPrintable(out.join('\n')));
            const QString received = out.first();
            const auto stored = QRegularExpression("共存入(\\d+)条记录。").match(received);
            QVERIFY2(stored.hasMatch(), qPrintable(received));
            const auto refused = QRegularExpression("未能存入(\\d+)条：").match(received);
            const long n = stored.captured(1).toLong(), m = refused.hasMatch() ? refused.captured(1).toLong() : 0;
            QCOMPARE(n + m, long(kRowsEach));  // every certificate stored or reported
            storedTotal += n;
            QVERIFY2(out.last().startsWith("saved "), qPrintable(out.join('\n')));
            for (const auto& line : out)
                if (line.startsWith("conflict ")) {
                    ++conflicts;  // reported to the operator, who fetched again and saved
                    QVERIFY2(line.contains("W"), qPrintable(line));
                }
            ++saves;
        }
        QCOMPARE(saves, kWorkers);
        qInfo("%d conflicting saves reported and retried", conflicts);

        // Each certificate is stored exactly once.
        const int distinct = (kWorkers - 1) * kStep + kRowsEach;
        QCOMPARE(storedTotal, long(distinct));
        QCOMPARE(query("SELECT COUNT(*), COUNT(DISTINCT zsh) FROM xql")[0][0], std::optional<std::string>(std::to_string(distinct)));

        // Every saved row's price was computed from the inputs stored with it,
        // and its costs came from a workstation whose range covers it.
        for (const auto& row : query("SELECT zsh, fy, xs, jg, jj, zl, EXTRACT(DAY FROM jyrq) FROM xql")) {
            const NDecimal fy = dec(row[1]);
            const int day = std::stoi(*row[6]);
            if (!fy) {
                for (int k = 0; k < kWorkers; ++k) QVERIFY(day < k * 5 + 1 || day > k * 5 + 12);
                continue;
            }
            const int worker = int(std::stod(fy->toString())) - 1;
            QVERIFY2(day >= worker * 5 + 1 && day <= worker * 5 + 12, row[0]->c_str());
            const NDecimal expected = vandra::round((dec(row[4]).value_or(0) * dec(row[5]).value_or(0) + fy) *
                                                        dec(row[2]).value_or(1), 2);
            QCOMPARE(dec(row[3]), expected);
        }
        // The totals the database holds add up to the rows.
        const auto sums = query("SELECT SUM(jg), SUM(fy) FROM xql WHERE fy IS NOT NULL");
        QCOMPARE(dec(sums[0][0]), dec(sums[0][1]));  // with no gold or stone, price = costs
    }
};

QTEST_MAIN(WorkstationsTest)
#include "test_workstations.moc"
