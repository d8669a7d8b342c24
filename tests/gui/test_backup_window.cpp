// Backups from the main window: 备份 makes a copy beside the windows and
// says so in the status line (on a database server it says the server keeps
// the backups); 恢复 lists the copies, shows what one holds and puts it in
// the database's place, after which the program works on the restored file.
#include <QListWidget>
#include <QtTest>
#include <filesystem>

#include "admin/backup/backup_runner.h"
#include "admin/backup/core/sqlite_file.h"
#include "admin/backup/win_restore.h"
#include "app/win_main.h"
#include "runtime/ui/registry.h"
#include "stock/win_kccx.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

long long items() {
    test::underClaim([](ConnectionClaim&) { return DbStatus::done(); });
    const long long n = backup::oneNumber(sqlca(), "SELECT COUNT(*) FROM xql").value_or(-1);
    sqlca().end(false);
    return n;
}

void addItem(const std::string& zsh) {
    QVERIFY(test::insertRow(sqlca(), "xql", {{"zsh", Value(zsh)}, {"sc", Value(std::string("未售出"))}}));
    QCOMPARE(sqlca().commit(), 0);
}

QString statusOf(QWidget* w) { return test::child<QLabel>(w, "st_status")->text(); }

}  // namespace

class BackupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        test::connectFresh();
        std::filesystem::remove_all(test::workDir() + "/backups");
    }
    void cleanup() {
        test::ScriptedDialogs answers;
        admin::BackupRunner::instance().wait();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
    }

    void backupButtonCopiesBesideTheWindowsOrNamesTheServer() {
        test::ScriptedDialogs dialogs;
        win_main* w = ui::ref<win_main>().open();
        test::click(w, "cb_14");
        if (!test::dialect().databaseIsLocalFile()) {
            QCOMPARE(dialogs.messages.size(), size_t(1));
            QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("服务器")));
            return;
        }
        QCOMPARE(statusOf(w), QStringLiteral("正在备份…"));
        // The windows stay usable meanwhile.
        QVERIFY(ui::ref<win_kccx>().open());
        QTRY_VERIFY_WITH_TIMEOUT(statusOf(w).startsWith(QStringLiteral("最近备份：vandra-")), 20000);
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(backup::listBackups(test::workDir() + "/backups").size(), size_t(1));
    }

    void restoreRoundTripThroughTheWindow() {
        if (!test::dialect().databaseIsLocalFile()) QSKIP("a database server is restored on the server");
        test::ScriptedDialogs dialogs;
        addItem("A1");
        addItem("A2");
        win_main* w = ui::ref<win_main>().open();
        test::click(w, "cb_14");
        QTRY_VERIFY_WITH_TIMEOUT(!admin::BackupRunner::instance().running(), 20000);
        addItem("LATER");
        QCOMPARE(items(), 3LL);

        test::click(w, "cb_15");
        auto* restore = ui::ref<admin::win_restore>().get();
        QVERIFY(restore);
        auto* list = test::child<QListWidget>(restore, "backupList");
        QCOMPARE(list->count(), 1);
        list->setCurrentRow(0);
        const QString contents = test::child<QLabel>(restore, "contentsText")->text();
        QVERIFY2(contents.contains(QStringLiteral("镶嵌类：2 件")), qPrintable(contents));
        QVERIFY(contents.contains(QStringLiteral("其中未售出：2 件")));
        QVERIFY(contents.contains(QStringLiteral("销售单：0 张")));

        // Another window open: closed by the restore.
        ui::ref<win_kccx>().open();
        dialogs.answers = {true};
        test::click(restore, "restoreButton");
        QCOMPARE(dialogs.questions.size(), size_t(1));
        QVERIFY(!ui::ref<win_kccx>().get() || !ui::ref<win_kccx>().get()->isVisible());
        QVERIFY2(!dialogs.messages.empty() && dialogs.messages.back().text.startsWith(QStringLiteral("已恢复")),
                 dialogs.messages.empty() ? "no notice" : qPrintable(dialogs.messages.back().text));
        QCOMPARE(items(), 2LL);
        QCOMPARE(list->count(), 2);  // the database as it was is kept
        // The program writes on into the restored file.
        addItem("AFTER");
        QCOMPARE(items(), 3LL);
        QVERIFY(statusOf(w).startsWith(QStringLiteral("最近备份：")));
    }
};

QTEST_MAIN(BackupWindowTest)
#include "test_backup_window.moc"
