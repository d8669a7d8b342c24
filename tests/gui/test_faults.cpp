// What the operator sees, and what is kept, when the database goes away in
// the middle of a save or is locked by another program.
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "tests/support/files.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/data_grid.h"
#include "controls/uo_comctl_datetime.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_zsjs.h"

using namespace vandra;

namespace {

using test::click;

long long count(const std::string& sql) {
    Transaction tx;
    test::connectOther(tx);
    auto st = tx.prepare(sql);
    st->execute();
    st->fetch();
    return std::stoll(st->text(1).value_or("0"));
}

// On a server (PostgreSQL's SQL): the server ends this session when a row with `value` reaches the trigger.
void cutConnectionOn(const std::string& when, const std::string& event) {
    Transaction admin;
    test::connectOther(admin);
    admin.execute("CREATE FUNCTION cut_session() RETURNS trigger AS $$ BEGIN IF " + when +
                  " THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$ "
                  "LANGUAGE plpgsql");
    admin.execute("CREATE TRIGGER cut BEFORE " + event + " ON xql FOR EACH ROW EXECUTE FUNCTION cut_session()");
    QCOMPARE(admin.commit(), 0);
}

QString diamondFile(const QStringList& certificates) {
    QStringList lines;
    for (const auto& c : certificates) lines << test::diamondLine(c, "钻石", "0.5", "2024-03-07 10:00:00", "镶嵌");
    return test::writeGbkFile("faults.txt", lines);
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        test::ScriptedDialogs dropUnsaved;  // answers 是 when a window asks about unsaved rows
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
    }

    void receptionSaveWhenTheServerGoesAway() {
        if (test::dialect().databaseIsLocalFile()) QSKIP("only a server ends a session");
        test::connectFresh();
        cutConnectionOn("NEW.zsh = 'CUT'", "INSERT");
        test::ScriptedDialogs dialogs;
        auto* w = new win_zsjs();
        w->openWindow();
        dialogs.chooseFile(diamondFile({"A1", "A2", "CUT", "A4"}));
        click(w, "cb_1");
        click(w, "cb_2");
        QCOMPARE(dialogs.messages.size(), size_t(1));
        const QString text = dialogs.messages[0].text;
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("提示："));
        // The lost connection is made afresh: the row it cut off is tried once
        // more (and cut off again by the trigger), the row after it is stored.
        QVERIFY2(text.startsWith(QStringLiteral("共存入3条记录。\n未能存入1条：\n第3行：")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("与数据库的连接曾经中断，已重新连接。")), qPrintable(text));
        QCOMPARE(count("SELECT COUNT(*) FROM xql"), 3LL);  // the rows before stay stored and committed
        QCOMPARE(w->findChild<ui::DataGrid*>("dw_1")->rowcount(), 4L);  // nothing dropped from the grid

        // A CONNECT (as the gemstone save issues) connects afresh once the server has gone.
        QCOMPARE(sqlca().connect(), 0);
        QCOMPARE(sqlca().execute("INSERT INTO gj (zsh, sc) VALUES ('G1', '未售出')"), 0);
        QCOMPARE(sqlca().commit(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM gj"), 1LL);
    }

    void gridSaveWhenTheServerGoesAway() {
        if (test::dialect().databaseIsLocalFile()) QSKIP("only a server ends a session");
        test::connectFresh();
        for (const char* zsh : {"B1", "B2", "B3"})
            sqlca().execute("INSERT INTO xql (zsh, zl, jyrq, sc) VALUES (?, 1.5, '2024-03-07 10:00:00', '未售出')",
                            {ColumnType::Text}, {std::string(zsh)});
        QCOMPARE(sqlca().commit(), 0);
        cutConnectionOn("NEW.fy = 666", "UPDATE");
        test::ScriptedDialogs dialogs;
        auto* w = new win_bcsj_xql();
        w->openWindow();
        for (const char* picker : {"uo_1", "uo_2"})
            test::child<uo_comctl_datetime>(w, picker)->of_setdate(NDate(Date{2024, 3, 7}));
        click(w, "cb_1");
        auto* grid = w->findChild<ui::DataGrid*>("dw_1");
        QCOMPARE(grid->rowcount(), 3L);
        test::child<QLineEdit>(w, "sle_fy")->setText("666");
        click(w, "cb_fy");
        click(w, "cb_5");
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("提示："));
        QVERIFY2(dialogs.messages[0].text.endsWith(QStringLiteral("与数据库的连接曾经中断，已重新连接。")),
                 qPrintable(dialogs.messages[0].text));
        QCOMPARE(grid->modifiedCount(), 3L);  // still marked for saving
        QCOMPARE(count("SELECT COUNT(*) FROM xql WHERE fy IS NOT NULL"), 0LL);
    }

    void receptionSaveWhileAnotherProgramLocksTheFile() {
        if (!test::dialect().databaseIsLocalFile()) QSKIP("file locks belong to a database file");
        test::connectFresh();
        test::ScriptedDialogs dialogs;
        auto* w = new win_zsjs();
        w->openWindow();
        dialogs.chooseFile(diamondFile({"L1", "L2"}));
        click(w, "cb_1");

        QProcess locker;  // another program holding the database's write lock
        locker.start("sqlite3", {QString::fromStdString(test::workDir() + "/vandra.db")});
        QVERIFY(locker.waitForStarted());
        locker.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        QVERIFY(locker.waitForReadyRead(5000));

        click(w, "cb_2");
        QCOMPARE(dialogs.messages.size(), size_t(1));
        const QString text = dialogs.messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("共存入0条记录。\n未能存入2条：")), qPrintable(text));
        QVERIFY2(text.contains("locked"), qPrintable(text));

        locker.closeWriteChannel();  // the other program ends and lets go
        QVERIFY(locker.waitForFinished(5000));
        click(w, "cb_2");  // nothing was lost: the grid still holds both rows
        QCOMPARE(dialogs.messages.back().text, QStringLiteral("共存入2条记录。"));
        QCOMPARE(count("SELECT COUNT(*) FROM xql"), 2LL);
    }
};

QTEST_MAIN(FaultsTest)
#include "test_faults.moc"
