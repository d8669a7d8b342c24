// Two counters, two processes, selling overlapping items at the same moment,
// round after round, on the database the test driver names. In each round
// exactly one sale goes through and the other is refused naming an item;
// afterwards every item is sold at most once, a refused sale left nothing
// behind, and the sale lines are exactly the items marked sold.
#include <QProcess>
#include <QtTest>

#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

constexpr int kCounters = 2, kRounds = 5;

// Reads lines until one that is not empty.
QString nextLine(QProcess& p) {
    while (!p.canReadLine())
        if (!p.waitForReadyRead(60000)) return QStringLiteral("(stopped)");
    return QString::fromUtf8(p.readLine()).trimmed();
}

}  // namespace

class SaleCountersTest : public QObject {
    Q_OBJECT
private slots:
    void twoCountersSellOverlappingItemsAtOnce() {
        connectFresh();
        std::vector<Cells> items;
        for (int i = 0; i < 4 * kRounds; ++i) {
            const std::string zsh = QStringLiteral("S%1").arg(i, 3, 10, QChar('0')).toStdString();
            items.push_back({{"zsh", Value(zsh)}, {"jyrq", when("2024-03-01 10:00:00")}, {"sc", str("未售出")},
                             {"sj", dec("100")}, {"jj", dec("10")}, {"zl", dec("1")}});
        }
        QCOMPARE(seed("gj", items), QString());
        sqlca().disconnect();  // the counters alone use the database while they sell

        std::vector<std::unique_ptr<QProcess>> counters;
        for (int k = 0; k < kCounters; ++k) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(VANDRA_SALE_WORKER, {QString::number(k), QString::number(kRounds)});
            counters.push_back(std::move(p));
        }
        QStringList sold;
        int refused = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (auto& p : counters) QCOMPARE(nextLine(*p), QStringLiteral("ready"));
            for (auto& p : counters) p->write("go\n");
            int soldThisRound = 0;
            for (auto& p : counters) {
                const QString line = nextLine(*p);
                if (line.startsWith("sold ")) {
                    ++soldThisRound;
                    sold << line;
                } else {
                    QVERIFY2(line.startsWith("refused ") && line.contains(QStringLiteral("刚在别处售出")), qPrintable(line));
                    ++refused;
                }
            }
            QCOMPARE(soldThisRound, 1);  // the overlapping items go to one counter
        }
        for (auto& p : counters) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        QCOMPARE(refused, kRounds);

        // What the counters reported is what the database holds.
        QCOMPARE(queried("SELECT COUNT(*) FROM xsd").value(0).toInt(), sold.size());
        for (const QString& line : sold) {
            const QStringList parts = line.split(' ');
            QStringList lines = queried("SELECT zsh FROM xsmx WHERE djh = '" + parts[1].toStdString() + "' ORDER BY xh");
            QCOMPARE(lines.join(','), parts[2]);
        }
        // Every item marked sold has exactly one sale line, and no line names an unsold item.
        const QStringList markedSold = queried("SELECT zsh FROM gj WHERE scsj IS NOT NULL ORDER BY zsh");
        QCOMPARE(queried("SELECT zsh FROM xsmx ORDER BY zsh"), markedSold);
        QCOMPARE(markedSold.size(), 3 * kRounds);
        for (const QString& zsh : queried("SELECT zsh FROM gj ORDER BY zsh"))
            QCOMPARE(QString::fromStdString(stored("gj", zsh.toStdString(), "sc").value_or("")),
                     markedSold.contains(zsh) ? QStringLiteral("已售出") : QStringLiteral("未售出"));
        // The sales' totals are the sums of their lines.
        QCOMPARE(queried("SELECT SUM(zje) FROM xsd").value(0).toDouble(), queried("SELECT SUM(cjj) FROM xsmx").value(0).toDouble());
        QCOMPARE(queried("SELECT COUNT(DISTINCT djh) FROM xsd").value(0).toInt(), kRounds);
    }
};

QTEST_MAIN(SaleCountersTest)
#include "test_sale_counters.moc"
