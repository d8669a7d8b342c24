// Start-up: the connection on the default transaction decides whether the
// main window opens or the one connect-failure message is shown.
#include <QtTest>

#include "runtime/db/catalog.h"
#include "model/schema.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/registry.h"
#include "app/vandra.h"
#include "app/win_main.h"

using namespace vandra;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void reachableDatabaseOpensTheMainWindowWithTheTables() {
        test::freshDatabase();
        test::ScriptedDialogs dialogs;
        application app;
        app.create();
        // Opening with no arguments must succeed, and the scripted dialogs must have recorded no
        // message box on the way.
        QVERIFY(app.open({}));
        QVERIFY(dialogs.messages.empty());
        QVERIFY(ui::ref<win_main>().isOpen());
        QVERIFY(ui::ref<win_main>().get()->isVisible());
        // The default transaction is left with autocommit off after the connection is made.
        QVERIFY(!sqlca().autocommit);
        QCOMPARE(QString::fromStdString(sqlca().dbparm), QStringLiteral("ConnectString='DSN=ormul;UID=dba;PWD=73461'"));
        // Every model table must be found on the default transaction; the check fails if the
        // lookup itself fails, not only if the table is absent.
        for (const auto& t : model::tables()) {
            bool exists = false;
            QVERIFY2(tableExists(sqlca(), t.name, exists).ok() && exists, t.name.c_str());
        }
        // The window is closed, then the application is destroyed.
        ui::ref<win_main>().get()->close();
        app.destroy();
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
