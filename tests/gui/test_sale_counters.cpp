// Two counters, two processes, selling overlapping items at the same moment,
// round after round, on the database the test driver names. In each round
// exactly one sale goes through and the other is refused naming an item both
// wanted; afterwards every item is sold at most once, a refused sale left
// nothing behind (no header, no line, no item state, no number used up), the
// sale lines are exactly the items marked sold, each sale's total is the sum
// of its lines, and no two sales share a number.
#include <QProcess>
#include <QtTest>
#include <map>
#include <set>

#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

constexpr int kCounters = 2, kRounds = 1000;

QString item(int i) { return QStringLiteral("S%1").arg(i, 4, 10, QChar('0')); }

// Reads lines until one that is not empty.
QString nextLine(QProcess& p) {
    while (!p.canReadLine())
        if (!p.waitForReadyRead(60000)) return QStringLiteral("(stopped)");
    return QString::fromUtf8(p.readLine()).trimmed();
}

// Every row of a query, its cells as text, read on one connection of its own.
std::vector<QStringList> rows(const std::string& sql) {
    Transaction other;
    connectOther(other);
    std::vector<QStringList> out;
    auto st = other.prepare(sql);
    if (st->execute() != 0) return {{QString::fromStdString(other.sqlerrtext())}};
    while (st->fetch()) {
        QStringList row;
        for (int c = 1; c <= st->columnCount(); ++c) row << QString::fromStdString(st->text(c).value_or("(null)"));
        out.push_back(row);
    }
    st->closeCursor();
    other.rollback();
    return out;
}

}  // namespace

class SaleCountersTest : public QObject {
    Q_OBJECT
private slots:
    void twoCountersSellOverlappingItemsAtOnce() {
        connectFresh();
        std::vector<Cells> items;
        for (int i = 0; i < 4 * kRounds; ++i)
            items.push_back({{"zsh", Value(item(i).toStdString())}, {"jyrq", when("2024-03-01 10:00:00")},
                             {"sc", str("未售出")}, {"sj", dec("100")}, {"jj", dec("10")}, {"zl", dec("1")}});
        QCOMPARE(seed("gj", items), QString());
        sqlca().disconnect();  // the counters alone use the database while they sell

        std::vector<std::unique_ptr<QProcess>> counters;
        for (int k = 0; k < kCounters; ++k) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(VANDRA_SALE_WORKER, {QString::number(k), QString::number(kRounds)});
            counters.push_back(std::move(p));
        }
        std::map<QString, QString> reported;  // sale number -> its items, as the clerks were told
        for (int round = 0; round < kRounds; ++round) {
            for (auto& p : counters) QCOMPARE(nextLine(*p), QStringLiteral("ready"));
            for (auto& p : counters) p->write("go\n");
            int soldThisRound = 0;
            for (auto& p : counters) {
                const QString line = nextLine(*p);
                const QStringList parts = line.split(' ');
                if (parts.size() == 3 && parts[0] == "sold") {
                    ++soldThisRound;
                    QVERIFY2(reported.emplace(parts[1], parts[2]).second, qPrintable("number given twice: " + line));
                    continue;
                }
                // Refused, naming one of the two items both counters wanted.
                const QString named = QStringLiteral("证书号%1的货品刚在别处售出");
                QVERIFY2(line.startsWith("refused ") && (line.contains(named.arg(item(4 * round + 1))) ||
                                                         line.contains(named.arg(item(4 * round + 2)))),
                         qPrintable(line));
            }
            QCOMPARE(soldThisRound, 1);  // the overlapping items go to one counter
        }
        for (auto& p : counters) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }

        // The headers and lines are the sales the clerks were told of, no more.
        std::map<QString, QString> stored;
        for (const QStringList& r : rows("SELECT djh FROM xsd")) stored[r[0]];
        for (const QStringList& r : rows("SELECT djh, zsh FROM xsmx ORDER BY djh, xh"))
            stored[r[0]] += (stored[r[0]].isEmpty() ? "" : ",") + r[1];
        QCOMPARE(stored, reported);
        QCOMPARE(int(reported.size()), kRounds);
        // Each sale's total is the sum of its lines.
        QCOMPARE(rows("SELECT djh FROM xsd WHERE zje <> (SELECT SUM(cjj) FROM xsmx WHERE xsmx.djh = xsd.djh)"),
                 std::vector<QStringList>{});
        // A refused sale used no number: the day's counters gave out exactly the sales stored.
        QCOMPARE(rows("SELECT SUM(xh) FROM djxh WHERE lx = 'XS'").at(0).at(0).toDouble(), double(kRounds));

        // Every item on a sale line is sold once, with its time; every other item is untouched.
        std::multiset<QString> onLines;
        for (const auto& [djh, zsh] : stored)
            for (const QString& z : zsh.split(',')) onLines.insert(z);
        const auto states = rows("SELECT zsh, sc, CASE WHEN scsj IS NULL THEN 'none' ELSE 'set' END FROM gj");
        QCOMPARE(int(states.size()), 4 * kRounds);
        for (const QStringList& r : states) {
            const size_t lines = onLines.count(r[0]);
            QVERIFY2(lines <= 1, qPrintable(r[0] + " sold twice"));
            const QStringList expected = lines ? QStringList{r[0], QStringLiteral("已售出"), "set"}
                                               : QStringList{r[0], QStringLiteral("未售出"), "none"};
            QCOMPARE(r, expected);
        }
        QCOMPARE(int(onLines.size()), 3 * kRounds);
    }
};

QTEST_MAIN(SaleCountersTest)
#include "test_sale_counters.moc"
