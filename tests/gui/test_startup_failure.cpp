// Start-up without the data source: one message box, no window.
#include <QtTest>

#include "model/schema.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/registry.h"
#include "app/vandra.h"
#include "app/win_main.h"

using namespace vandra;

class StartupFailureTest : public QObject {
    Q_OBJECT
private slots:
    // A process of its own: the driver manager keeps what it has read of the data sources.
    void missingDataSourceShowsOneMessageAndOpensNothing() {
        test::pointOrmulNowhere();
        test::ScriptedDialogs dialogs;
        application app;
        app.create();
        QCOMPARE(app.appname, std::string("vandra"));
        QVERIFY(!app.open("--ignored"));
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("不能连接数据库."));
        QVERIFY2(dialogs.messages[0].text.contains("Data source name not found"), qPrintable(dialogs.messages[0].text));
        QCOMPARE(sqlca().sqlstate(), std::string("IM002"));
        for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());
        app.destroy();
    }

};

QTEST_MAIN(StartupFailureTest)
#include "test_startup_failure.moc"
