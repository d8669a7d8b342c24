// All windows share one connection. While one window's save holds it, a
// press in another window that needs the database is refused, so a save
// reported as stored is stored whole and one reported as refused wrote
// nothing. Also: unsaved work is asked about before it is dropped, and a
// whole-column operation is all or nothing and can be undone.
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "tests/support/files.h"
#include "tests/gui/test_supplement_support.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_zsjs.h"

using namespace vandra;
using namespace vandra::test;

namespace {

const QString kBusy = QStringLiteral("正在存盘，请稍候。");

// `rows` inlaid items inspected on 2024-03-07, and one pendant item.
void seedItems(long rows) {
    Transaction other;
    connectOther(other);
    for (long i = 0; i < rows; ++i)
        other.execute("INSERT INTO xql (zsh, zl, jyrq, sc) VALUES (?, 1.5, ?, ?)",
                      {ColumnType::Text, ColumnType::DateTime, ColumnType::Text},
                      {Value("X" + std::to_string(100000 + i)), when("2024-03-07 10:00:00"), str("未售出")});
    other.execute("INSERT INTO gj (zsh, zl, jyrq, sc) VALUES ('G1', 2, ?, ?)", {ColumnType::DateTime, ColumnType::Text},
                  {when("2024-03-07 10:00:00"), str("未售出")});
    QCOMPARE(other.commit(), 0);
}

long long countOf(const std::string& sql) { return queried(sql).value(0).toLongLong(); }

// Presses a button of another window once, as soon as a save holds the connection.
void pressDuringSave(QWidget* window, const char* button) {
    auto* timer = new QTimer(window);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, window, [=] {
        if (sqlca().claimedFor() != "存盘") return;
        timer->stop();
        click(window, button);
    });
    timer->start();
}

}  // namespace

class SharedConnectionTest : public QObject {
    Q_OBJECT
    SupplementFixture<win_bcsj_xql> f;
    QPointer<win_bcsj_gj> pendant;
    QPointer<win_zsjs> diamonds;

    void openOthers() {
        pendant = new win_bcsj_gj;
        pendant->openWindow();
        setRange(pendant, "2024-03-07", "2024-03-07");
        click(pendant, "cb_1");
        QCOMPARE(grid(pendant)->rowcount(), 1L);
        diamonds = new win_zsjs;
        diamonds->openWindow();
        f.dialogs->chooseFile(writeGbkFile("dup.txt", {diamondLine("X100000", "钻石", "0.5", "2024-03-07 10:00:00", "镶嵌")}));
        click(diamonds, "cb_1");
    }

    // Every fetched inlaid row gets fy = 9, and the pendant row fy = 5.
    void changeEverything() {
        f.control<QLineEdit>("sle_fy")->setText("9");
        click(f.w, "cb_fy");
        child<QLineEdit>(pendant, "sle_fy")->setText("5");
        click(pendant, "cb_7");
    }

private slots:
    void init() { f.start(); }
    void cleanup() {
        delete pendant;
        delete diamonds;
        f.finish();
    }

    void pressesElsewhereWaitForASaveThatSucceeds() {
        const long rows = test::dialect().databaseIsLocalFile() ? 60000 : 20000;
        seedItems(rows);
        f.openWindow();
        f.fetch("2024-03-07", "2024-03-07");
        QCOMPARE(f.dw()->rowcount(), rows);
        openOthers();
        changeEverything();
        f.dialogs->messages.clear();

        pressDuringSave(diamonds, "cb_2");  // a reception save of a duplicate would roll back
        pressDuringSave(pendant, "cb_5");   // a pendant save would commit the inlaid rows so far
        click(f.w, "cb_5");
        QCOMPARE(f.dialogs->messages.size(), size_t(2));
        for (const Message& m : f.dialogs->messages) QCOMPARE(m.text, kBusy);
        QVERIFY2(f.w->statusText().startsWith(QStringLiteral("已存盘%1行，").arg(rows)), qPrintable(f.w->statusText()));
        QCOMPARE(countOf("SELECT COUNT(*) FROM xql WHERE fy = 9"), (long long)rows);
        QCOMPARE(countOf("SELECT COUNT(*) FROM gj WHERE fy IS NOT NULL"), 0LL);  // the refused save wrote nothing
        QCOMPARE(grid(pendant)->modifiedCount(), 1L);                              // and kept its change
        click(pendant, "cb_5");  // once the connection is free it saves
        QCOMPARE(countOf("SELECT COUNT(*) FROM gj WHERE fy = 5"), 1LL);
    }

    void aSaveRefusedForAConflictWritesNothingWhateverIsPressedMeanwhile() {
        const long rows = test::dialect().databaseIsLocalFile() ? 60000 : 20000;
        seedItems(rows);
        f.openWindow();
        f.fetch("2024-03-07", "2024-03-07");
        openOthers();
        changeEverything();
        const std::string last = "X" + std::to_string(100000 + rows - 1);
        QCOMPARE(changeElsewhere("UPDATE xql SET fy = 1 WHERE zsh = ?", {ColumnType::Text}, {Value(last)}), QString());
        f.dialogs->messages.clear();

        pressDuringSave(pendant, "cb_5");
        click(f.w, "cb_5");
        QCOMPARE(f.dialogs->messages.size(), size_t(2));
        QCOMPARE(f.dialogs->messages[0].text, kBusy);
        QVERIFY(f.dialogs->messages[1].text.contains(QString::fromStdString(last)));
        QCOMPARE(countOf("SELECT COUNT(*) FROM xql WHERE fy = 9"), 0LL);
        QCOMPARE(countOf("SELECT COUNT(*) FROM gj WHERE fy IS NOT NULL"), 0LL);
        QCOMPARE(f.dw()->modifiedCount(), rows);
    }

    void unsavedChangesAreAskedAboutBeforeAFetchOrClose() {
        seedItems(3);
        f.openWindow();
        f.fetch("2024-03-07", "2024-03-07");
        click(f.w, "cb_1");  // nothing unsaved: no question
        QVERIFY(f.dialogs->questions.empty());
        f.control<QLineEdit>("sle_fy")->setText("9");
        click(f.w, "cb_fy");
        f.dialogs->answers = {false, false};
        click(f.w, "cb_1");
        QVERIFY(!f.w->close());
        QCOMPARE(f.dialogs->questions.size(), size_t(2));
        QCOMPARE(f.dialogs->questions[0].text, QStringLiteral("有3行修改尚未存盘，放弃这些修改吗？"));
        QCOMPARE(f.dw()->modifiedCount(), 3L);  // kept
        click(f.w, "cb_5");  // fy changed without 计算: asked, answered 是
        QCOMPARE(f.dialogs->questions.back().text, QStringLiteral("有3行修改后尚未重新计算，仍要存盘吗？"));
        QVERIFY(f.w->statusText().startsWith(QStringLiteral("已存盘3行，")));
        QVERIFY(f.dialogs->messages.empty());  // acknowledged without a message box
        QVERIFY(f.w->close());                 // nothing unsaved: closes without a question
        QCOMPARE(f.dialogs->questions.size(), size_t(3));
    }

    void importedRowsNoSaveTriedAreAskedAboutBeforeClosing() {
        diamonds = new win_zsjs;
        diamonds->openWindow();
        f.dialogs->chooseFile(writeGbkFile("a.txt", {diamondLine("Z1", "钻石", "0.5", "2024-03-07 10:00:00", "镶嵌")}));
        click(diamonds, "cb_1");
        f.dialogs->answers = {false};
        QVERIFY(!diamonds->close());
        QCOMPARE(f.dialogs->questions.back().text, QStringLiteral("有1行修改尚未存盘，放弃这些修改吗？"));
        click(diamonds, "cb_2");  // tried and reported: not asked about again
        QVERIFY(diamonds->close());
        QCOMPARE(f.dialogs->questions.size(), size_t(1));
    }

    void columnOperationsAreAllOrNothingAndUndoable() {
        seedItems(3);
        f.openWindow();
        f.fetch("2024-03-07", "2024-03-07");
        // An empty entry asks before zeroing the column; 否 writes nothing.
        f.dialogs->answers = {false};
        click(f.w, "cb_fy");
        QCOMPARE(f.dialogs->questions.back().text.endsWith(QStringLiteral("为空，将整列置为0吗？")), true);
        QCOMPARE(f.dw()->modifiedCount(), 0L);
        // Replace, then undo with Ctrl+Z: the grid is as it was, flags included.
        QApplication::setActiveWindow(f.w);  // shortcuts go to the active window
        f.control<QLineEdit>("sle_fy")->setText("9");
        click(f.w, "cb_fy");
        QCOMPARE(f.number(2, "fy"), QStringLiteral("9"));
        QTest::keySequence(f.w, QKeySequence::Undo);
        QCOMPARE(f.number(2, "fy"), QStringLiteral("(null)"));
        QCOMPARE(f.dw()->modifiedCount(), 0L);
        // Undo reaches back only to the last save.
        click(f.w, "cb_fy");
        click(f.w, "cb_5");
        QTest::keySequence(f.w, QKeySequence::Undo);
        QCOMPARE(f.number(2, "fy"), QStringLiteral("9"));
    }
};

QTEST_MAIN(SharedConnectionTest)
#include "test_shared_connection.moc"
