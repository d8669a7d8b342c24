// A database server that goes away for longer than one action and comes
// back: while it is down every window's work fails with a clear notice and
// nothing is lost from a grid; the first action after it is back works,
// without restarting the program.
#include <QLineEdit>
#include <QtTest>

#include "controls/uo_comctl_datetime.h"
#include "runtime/ui/data_grid.h"
#include "stock/win_dmb.h"
#include "stock/win_kccx.h"
#include "stock/win_pd.h"
#include "supplement/win_bcsj_xql.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using test::click;

class OutageTest : public QObject {
    Q_OBJECT

    test::ScriptedDialogs* dialogs = nullptr;
    QString lastMessage() const { return dialogs->messages.empty() ? QString() : dialogs->messages.back().text; }

private slots:
    void cleanup() {
        test::startServer();  // whatever happened, the suite goes on with a server
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
        delete dialogs;
        dialogs = nullptr;
    }

    void everyWindowWorksAgainOnceTheServerIsBack() {
        test::connectFresh();
        if (sqlca().dialect().databaseIsLocalFile()) QSKIP("an embedded database has no server to stop");
        for (const char* zsh : {"X1", "X2", "X3"})
            QCOMPARE(sqlca().execute("INSERT INTO xql (zsh, zl, jyrq, sc) VALUES (?, 1.5, '2024-03-07 10:00:00', ?)",
                                     {ColumnType::Text, ColumnType::Text}, {std::string(zsh), std::string("未售出")}),
                     0);
        QCOMPARE(sqlca().commit(), 0);
        dialogs = new test::ScriptedDialogs;

        auto* search = new win_kccx;
        search->openWindow();
        auto* supplement = new win_bcsj_xql;
        supplement->openWindow();
        test::setRange(supplement, "2024-03-07", "2024-03-07");
        click(supplement, "cb_1");
        ui::DataGrid* items = test::grid(supplement);
        QCOMPARE(items->rowcount(), 3L);
        auto* codes = new win_dmb;
        codes->openWindow();
        auto* count = new win_pd;
        count->openWindow();
        QVERIFY(dialogs->messages.empty());

        QVERIFY(test::stopServer());
        // Each action while the server is down: refused with the reason, nothing lost.
        test::child<QLineEdit>(supplement, "sle_fy")->setText("88");
        click(supplement, "cb_fy");
        click(supplement, "cb_5");
        QVERIFY2(lastMessage().contains(QStringLiteral("连不上数据库")), qPrintable(lastMessage()));
        QCOMPARE(items->modifiedCount(), 3L);
        click(search, "searchButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("连不上数据库")), qPrintable(lastMessage()));
        const size_t refused = dialogs->messages.size();
        QVERIFY(!QString(lastMessage()).contains(QStringLiteral("SQLSTATE")));  // the driver's words stay in the details
        click(search, "searchButton");  // a second action while still down
        QCOMPARE(dialogs->messages.size(), refused + 1);

        QVERIFY(test::startServer());
        // The first action after the server is back works.
        click(supplement, "cb_5");
        QVERIFY2(supplement->statusText().startsWith(QStringLiteral("已存盘3行")), qPrintable(lastMessage()));
        QCOMPARE(items->modifiedCount(), 0L);
        click(search, "searchButton");
        QCOMPARE(test::grid(search)->rowcount(), 3L);
        QCOMPARE(search->statusText(), QStringLiteral("共找到3件。"));
        test::child<QComboBox>(codes, "tableList")->setCurrentIndex(3);
        QCOMPARE(codes->statusText(), QString());
        auto* scan = test::child<QLineEdit>(count, "scanField");
        scan->setText("X1");
        QMetaObject::invokeMethod(scan, "returnPressed");
        QCOMPARE(dialogs->messages.size(), refused + 1);  // nothing refused since the server came back

        Transaction other;
        test::connectOther(other);
        auto st = other.prepare("SELECT COUNT(*) FROM xql WHERE fy = 88");
        QCOMPARE(st->execute(), 0);
        QVERIFY(st->fetch());
        QCOMPARE(st->text(1).value_or(""), std::string("3"));
    }
};

QTEST_MAIN(OutageTest)
#include "test_outage.moc"
