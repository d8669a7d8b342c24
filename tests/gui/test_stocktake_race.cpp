// Two scanning workstations and a third that closes the count, each the
// stock-take window in a process of its own, all at once on one database.
// The scanners scan the same numbers in the same order, so they often scan
// one number at the same moment; the closer presses 结束盘点 every half
// second or so while they scan. Afterwards no scanned item may be listed
// missing, every refusal must say the count had ended (and nothing of it
// stay stored), each number must count once per count, and what each
// scanner was shown must be what is stored.
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "model/sale_state.h"
#include <map>
#include <set>

#include "stock/tag_items.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

constexpr int kItemsEach = 600;  // pendant and inlaid items each
constexpr int kSeconds = 8;      // how long the workstations scan and close

QString number(char table, int i) { return QStringLiteral("%1%2").arg(QChar(table)).arg(i, 4, 10, QChar('0')); }

// Every tenth item is sold; the rest are unsold, half of them with a state never set.
QString seedStock() {
    for (char table : {'G', 'X'}) {
        for (int i = 0; i < kItemsEach; ++i) {
            Cells cells{{"zsh", Value(number(table, i).toStdString())}, {"jyrq", when("2024-05-06 10:00:00")}};
            if (i % 10 == 0) cells.push_back({"sc", str("已售出")});
            else if (i % 2 == 0) cells.push_back({"sc", str("未售出")});
            std::string error;
            if (!insertRow(sqlca(), table == 'G' ? "gj" : "xql", cells, &error)) return QString::fromStdString(error);
        }
    }
    return sqlca().commit() == 0 ? QString() : QString::fromStdString(sqlca().sqlerrtext());
}

// The numbers both scanners scan: pendant and inlaid items in turn, with an unknown number now and then.
QString scanList() {
    QStringList numbers;
    for (int i = 0; i < kItemsEach; ++i) {
        numbers << number('G', i) << number('X', i);
        if (i % 50 == 0) numbers << QStringLiteral("NONE%1").arg(i);
    }
    QFile f(QString::fromStdString(workDir() + "/scan-list.txt"));
    f.open(QIODevice::WriteOnly);
    f.write(numbers.join('\n').toUtf8());
    return f.fileName();
}

using Rows = std::vector<std::vector<std::string>>;

Rows rows(const std::string& sql, const std::vector<Value>& params = {}) {
    Transaction tx;
    connectOther(tx);
    auto st = tx.prepare(sql);
    Rows out;
    std::vector<ColumnType> types;
    for (const Value& v : params) types.push_back(typeOf(v));
    if (st->execute(types, params) < 0) return {{"failed: " + tx.sqlerrtext()}};
    while (st->fetch()) {
        std::vector<std::string> row;
        for (int c = 1; c <= st->columnCount(); ++c) row.push_back(st->text(c).value_or(""));
        out.push_back(row);
    }
    tx.rollback();
    return out;
}

std::string countText(const std::string& stored) { return Decimal::parse(stored)->toPlainString(); }

QString listed(const Rows& rs, size_t most = 10) {
    QStringList out;
    for (size_t i = 0; i < rs.size() && i < most; ++i) {
        QStringList row;
        for (const auto& cell : rs[i]) row << QString::fromStdString(cell);
        out << row.join(' ');
    }
    return QString::number(rs.size()) + QStringLiteral(" rows: ") + out.join("; ");
}

}  // namespace

class StocktakeRaceTest : public QObject {
    Q_OBJECT
private slots:
    void scansAndClosesRaceWithoutLosingOrDoublingAScan() {
        connectFresh();
        QCOMPARE(seedStock(), QString());
        const QString list = scanList();
        sqlca().disconnect();

        std::vector<std::unique_ptr<QProcess>> workers;
        const QStringList argsOf[] = {{"scan", list, QString::number(kSeconds)},
                                      {"scan", list, QString::number(kSeconds)},
                                      {"close", QString::number(kSeconds), "300", "800"}};
        for (const QStringList& args : argsOf) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(VANDRA_STOCKTAKE_WORKER, args);
            workers.push_back(std::move(p));
        }
        for (auto& p : workers) {
            while (!p->canReadLine()) QVERIFY2(p->waitForReadyRead(60000), "a workstation did not start");
            QCOMPARE(p->readLine().trimmed(), QByteArray("ready"));
        }
        for (auto& p : workers) {  // written at once: QProcess writes its buffer only when waited for
            p->write("go\n");
            QVERIFY(p->waitForBytesWritten(10000));
        }

        // What each scanner was shown, as "count zsh code", and what the closer closed.
        std::multiset<std::string> shown;
        std::map<std::string, std::string> closed;  // count -> number missing
        int refusals = 0;
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(kSeconds * 1000 + 120000));
            QCOMPARE(p->exitCode(), 0);
            const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(out.value(out.size() - 1), QStringLiteral("done"));
            for (const QString& line : out) {
                const QStringList f = line.split(' ');
                if (f[0] == "shown") {
                    QVERIFY2(f.size() == 4 && f[3] != "0", qPrintable(line));
                    shown.insert((f[1] + ' ' + f[2] + ' ' + f[3]).toStdString());
                } else if (f[0] == "closed") {
                    closed[f[1].toStdString()] = f[2].toStdString();
                } else if (f[0] == "refused") {
                    // The one refusal a scan may meet: its count was closed meanwhile.
                    QVERIFY2(line.contains(QStringLiteral("已经结束")), qPrintable(line));
                    ++refusals;
                }
            }
        }
        qInfo("%zu scans shown, %d refused as the count had ended, %zu counts closed", shown.size(), refusals,
              closed.size());
        QVERIFY2(closed.size() >= 3, "the closer closed too few counts for a race");
        QVERIFY2(shown.size() >= 200, "the scanners scanned too little for a race");

        // No scanned item is listed missing.
        const Rows falseMissing =
            rows("SELECT q.pdh, q.zsh FROM pdqs q JOIN pdmx m ON m.pdh = q.pdh AND m.zsh = q.zsh");
        QVERIFY2(falseMissing.empty(), qPrintable(listed(falseMissing)));
        // Each number counts once per count; a repeat follows the scan it repeats.
        const Rows twice = rows("SELECT pdh, zsh FROM pdmx WHERE jg <> '4' GROUP BY pdh, zsh HAVING COUNT(*) > 1");
        QVERIFY2(twice.empty(), qPrintable(listed(twice)));
        const Rows orphanRepeats = rows(
            "SELECT r.pdh, r.zsh FROM pdmx r WHERE r.jg = '4' AND NOT EXISTS (SELECT 1 FROM pdmx f "
            "WHERE f.pdh = r.pdh AND f.zsh = r.zsh AND f.jg <> '4' AND f.xh < r.xh)");
        QVERIFY2(orphanRepeats.empty(), qPrintable(listed(orphanRepeats)));

        // What the scanners were shown is what is stored, scan for scan: a
        // refused scan stored nothing, a shown one was stored as shown.
        std::multiset<std::string> stored;
        for (const auto& r : rows("SELECT pdh, zsh, jg FROM pdmx")) stored.insert(countText(r[0]) + ' ' + r[1] + ' ' + r[2]);
        std::vector<std::string> onlyShown, onlyStored;
        std::set_difference(shown.begin(), shown.end(), stored.begin(), stored.end(), std::back_inserter(onlyShown));
        std::set_difference(stored.begin(), stored.end(), shown.begin(), shown.end(), std::back_inserter(onlyStored));
        QVERIFY2(onlyShown.empty() && onlyStored.empty(),
                 qPrintable(QStringLiteral("shown, not stored: %1; stored, not shown: %2")
                                .arg(onlyShown.size())
                                .arg(onlyStored.size())));

        // Each closed count accounts for every unsold item: scanned, or listed missing.
        for (const auto& [count, missing] : closed) {
            const Value pdh(*Decimal::parse(count));
            QCOMPARE(rows("SELECT COUNT(*) FROM pdqs WHERE pdh = ?", {pdh}).at(0).at(0), missing);
            for (const std::string table : {"gj", "xql"}) {
                const Rows unaccounted = rows("SELECT zsh FROM " + table + " WHERE " + model::unsoldCondition(table).sql +
                                                  " AND zsh NOT IN (SELECT zsh FROM pdmx WHERE pdh = ?)"
                                                  " AND zsh NOT IN (SELECT zsh FROM pdqs WHERE pdh = ?)",
                                              {Value(model::kUnsold), pdh, pdh});
                QVERIFY2(unaccounted.empty(), qPrintable(QString::fromStdString(count) + ": " + listed(unaccounted)));
            }
        }
        // The workstations always counted into one count between them: no
        // count was opened before the one before it had closed.
        QCOMPARE(std::stoul(rows("SELECT COUNT(*) FROM pdb WHERE jssj IS NOT NULL").at(0).at(0)), closed.size());
        const Rows overlapping = rows("SELECT a.pdh, b.pdh FROM pdb a JOIN pdb b ON b.pdh > a.pdh "
                                      "AND (a.jssj IS NULL OR b.kssj < a.jssj)");
        QVERIFY2(overlapping.empty(), qPrintable(listed(overlapping)));
    }
};

QTEST_MAIN(StocktakeRaceTest)
#include "test_stocktake_race.moc"
