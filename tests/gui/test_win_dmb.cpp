// The code-table upkeep window on a real database: rows added, edited and
// deleted reach the drop-down lists of a work window opened afterwards;
// empty, repeated and too wide keys are refused before anything is sent; a
// change another workstation made meanwhile fails the whole save; unsaved
// changes are not dropped without a question.
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "tests/gui/test_supplement_support.h"
#include "supplement/win_bcsj_gj.h"
#include "stock/win_dmb.h"

using namespace vandra;
using namespace vandra::test;

namespace {
enum Table { Clmc, Hlmc, Mcmc, Pmmc, Sccj, Jxs };
}

class WinDmbTest : public QObject, SupplementFixture<win_dmb> {
    Q_OBJECT

    void choose(Table t) { control<QComboBox>("tableList")->setCurrentIndex(int(t)); }
    long addRow() {
        click(w, "addButton");
        return dw()->rowcount();
    }
    void set(long row, const char* column, const char* value) {
        QCOMPARE(dw()->setitem(row, column, str(value)), 1);
    }
    long rowOf(const char* column, const char* value) {
        for (long r = 1; r <= dw()->rowcount(); ++r)
            if (dw()->getitemstring(r, column) == std::optional<std::string>(value)) return r;
        return 0;
    }
    void deleteRow(long row) {
        dw()->table()->setCurrentIndex(dw()->table()->model()->index(int(row - 1), 0));
        click(w, "deleteButton");
    }
    QString lastMessage() const { return dialogs->messages.empty() ? QString() : dialogs->messages.back().text; }

private slots:
    void init() {
        start();
        QCOMPARE(seedCodeTables(), QString());
        openWindow();
    }
    void cleanup() { finish(); }

    void editsReachTheListsOfAWorkWindowOpenedAfterwards() {
        QCOMPARE(w->windowTitle(), QStringLiteral("代码表维护"));
        choose(Pmmc);
        QCOMPARE(dw()->rowcount(), 3L);
        set(addRow(), "pm", "耳环");
        set(rowOf("pm", "手镯"), "pm", "手链");
        deleteRow(rowOf("pm", "戒指"));
        click(w, "saveButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        QVERIFY(w->statusText().startsWith(QStringLiteral("已存盘3行，")));
        QCOMPARE(dw()->modifiedCount(), 0L);
        QCOMPARE(queried("SELECT pm FROM pmmc ORDER BY pm"),
                 QStringList({QStringLiteral("手链"), QStringLiteral("耳环"), QStringLiteral("项链")}));

        // A table of several key columns, with a number column.
        choose(Sccj);
        const long maker = addRow();
        set(maker, "cm", "新厂");
        set(maker, "cz", "杭州");
        set(maker, "cd", "浙江");
        choose(Clmc);  // unsaved: asks first (answered 是 by default and dropped)
        QCOMPARE(int(dialogs->questions.size()), 1);
        choose(Sccj);
        QCOMPARE(rowOf("cm", "新厂"), 0L);
        set(addRow(), "cm", "新厂");
        set(dw()->rowcount(), "cz", "杭州");
        set(dw()->rowcount(), "cd", "浙江");
        click(w, "saveButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));

        // A row with a number column, deleted: located by every value it was read with.
        choose(Clmc);
        deleteRow(rowOf("mc", "铂金"));
        click(w, "saveButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(queried("SELECT mc FROM clmc"), QStringList({QStringLiteral("足金")}));

        auto* work = new win_bcsj_gj;
        work->openWindow();
        QVERIFY(entries(child<QComboBox>(work, "ddlb_pm")).contains(QStringLiteral("耳环")));
        QVERIFY(!entries(child<QComboBox>(work, "ddlb_pm")).contains(QStringLiteral("戒指")));
        QVERIFY(entries(child<QComboBox>(work, "ddlb_pm")).contains(QStringLiteral("手链")));
        QVERIFY(entries(child<QComboBox>(work, "ddlb_cm")).contains(QStringLiteral("新厂")));
        delete work;
    }

    // As the operator does it: 增加, type the code, Enter, 存盘.
    void aCodeTypedIntoTheNewRowIsSaved() {
        choose(Mcmc);
        click(w, "addButton");
        QTest::keyClicks(dw()->table(), QStringLiteral("1"));  // the first key opens the new row's cell
        auto* editor = qobject_cast<QLineEdit*>(dw()->table()->indexWidget(dw()->table()->currentIndex()));
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("8KRose"));
        QCOMPARE(editor->text(), QStringLiteral("18KRose"));
        QTest::keyClick(editor, Qt::Key_Return);
        click(w, "saveButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        QVERIFY(queried("SELECT mc FROM mcmc").contains(QStringLiteral("18KRose")));
    }

    void badKeysAreRefusedNamingTheRowAndNothingIsWritten() {
        const struct {
            Table table;
            std::vector<std::pair<const char*, const char*>> cells;  // of a new row
            QString message;
        } cases[] = {
            {Pmmc, {{"pm", "戒指"}}, QStringLiteral("第4行与第2行重复：戒指")},
            {Pmmc, {}, QStringLiteral("第4行的品名不能为空。")},
            {Pmmc, {{"pm", "   "}}, QStringLiteral("第4行的品名不能为空。")},
            {Pmmc, {{"pm", "\t"}}, QStringLiteral("第4行的品名不能为空。")},
            {Pmmc, {{"pm", "\u3000\u3000"}}, QStringLiteral("第4行的品名不能为空。")},  // full-width spaces
            {Pmmc, {{"pm", "戒指 "}}, QStringLiteral("第4行与第2行重复：戒指")},  // the same key once trimmed
            {Sccj, {{"cm", "周氏金行"}, {"cz", "深圳水贝"}, {"cd", "深圳"}}, QStringLiteral("第4行与第1行重复：周氏金行，深圳水贝，深圳")},
            {Sccj, {{"cm", "新厂"}, {"cd", "浙江"}}, QStringLiteral("第4行的厂址不能为空。")},
            {Jxs, {{"mc", "甲经销商"}}, QStringLiteral("第3行的地址不能为空。")},
            // Too wide for the column (10 GBK bytes): refused before sending.
            {Pmmc, {{"pm", "六个汉字名称"}}, QStringLiteral("第4行的品名超过10字节")},
        };
        for (const auto& c : cases) {
            dialogs->messages.clear();
            choose(c.table);
            const long row = addRow();
            for (const auto& [column, value] : c.cells) set(row, column, value);
            click(w, "saveButton");
            QCOMPARE(int(dialogs->messages.size()), 1);
            QVERIFY2(lastMessage().startsWith(c.message), qPrintable(lastMessage()));
            QVERIFY(dw()->isModified(row));
            dialogs->answers.push_back(true);  // drop the refused row when switching
            choose(c.table == Pmmc ? Jxs : Pmmc);
        }
        QCOMPARE(queried("SELECT COUNT(*) FROM pmmc"), QStringList({"3"}));
        QCOMPARE(queried("SELECT COUNT(*) FROM sccj"), QStringList({"3"}));
    }

    // Keys are stored trimmed; two keys swapped in one save would collide
    // inside it: refused, naming the rows, not blamed on another workstation.
    void keysAreTrimmedAndASwapIsRefused() {
        choose(Pmmc);
        set(addRow(), "pm", "\u3000耳环\t");
        click(w, "saveButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        QVERIFY(queried("SELECT pm FROM pmmc").contains(QStringLiteral("耳环")));

        const long ring = rowOf("pm", "戒指"), chain = rowOf("pm", "项链");
        set(ring, "pm", "项链");
        set(chain, "pm", "戒指");
        click(w, "saveButton");
        QCOMPARE(int(dialogs->messages.size()), 1);
        QVERIFY2(lastMessage().startsWith(QStringLiteral("第") + QString::number(std::min(ring, chain)) +
                                          QStringLiteral("行改成的")),
                 qPrintable(lastMessage()));
        QVERIFY(!lastMessage().contains(QStringLiteral("其他工作站")));
        QCOMPARE(queried("SELECT pm FROM pmmc ORDER BY pm"),
                 QStringList({QStringLiteral("戒指"), QStringLiteral("手镯"), QStringLiteral("耳环"), QStringLiteral("项链")}));
        QCOMPARE(dw()->modifiedCount(), 2L);
    }

    void aChangeFromAnotherWorkstationFailsTheWholeSave() {
        choose(Pmmc);
        // Another workstation renames 项链 after this one has read it.
        QCOMPARE(changeElsewhere("UPDATE pmmc SET pm = ? WHERE pm = ?", {ColumnType::Text, ColumnType::Text},
                                 {str("项链2"), str("项链")}),
                 QString());
        set(rowOf("pm", "手镯"), "pm", "手环");
        set(rowOf("pm", "项链"), "pm", "颈链");
        click(w, "saveButton");
        QCOMPARE(int(dialogs->messages.size()), 1);
        QVERIFY2(lastMessage().contains(QStringLiteral("已被他人修改或删除")), qPrintable(lastMessage()));
        QCOMPARE(queried("SELECT pm FROM pmmc ORDER BY pm"),
                 QStringList({QStringLiteral("戒指"), QStringLiteral("手镯"), QStringLiteral("项链2")}));
        QCOMPARE(dw()->modifiedCount(), 2L);  // kept for the operator

        // A deleted row that another workstation changed meanwhile fails the same way.
        dialogs->messages.clear();
        choose(Clmc);
        QCOMPARE(changeElsewhere("UPDATE clmc SET jj = ? WHERE mc = ?", {ColumnType::Decimal, ColumnType::Text},
                                 {dec("500"), str("足金")}),
                 QString());
        deleteRow(rowOf("mc", "足金"));
        click(w, "saveButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("已被他人修改或删除")), qPrintable(lastMessage()));
        QCOMPARE(queried("SELECT COUNT(*) FROM clmc"), QStringList({"2"}));

        // A code another workstation has just added: the database refuses the second.
        dialogs->messages.clear();
        choose(Mcmc);
        QCOMPARE(changeElsewhere("INSERT INTO mcmc (mc) VALUES (?)", {ColumnType::Text}, {str("玫瑰金")}), QString());
        set(addRow(), "mc", "玫瑰金");
        click(w, "saveButton");
        QVERIFY2(lastMessage().startsWith(QStringLiteral("代码已存在")), qPrintable(lastMessage()));
        QCOMPARE(queried("SELECT COUNT(*) FROM mcmc"), QStringList({"3"}));
    }

    void unsavedChangesAreNotDroppedWithoutAQuestion() {
        choose(Hlmc);
        set(addRow(), "hl", "925");
        dialogs->answers.push_back(false);
        choose(Pmmc);  // refused: the table and its change stay
        QCOMPARE(control<QComboBox>("tableList")->currentIndex(), int(Hlmc));
        QCOMPARE(dw()->def().table, std::string("hlmc"));
        QCOMPARE(dw()->modifiedCount(), 1L);
        dialogs->answers.push_back(false);
        QVERIFY(!w->close());
        QCOMPARE(dialogs->questions.back().text, QStringLiteral("有1行修改尚未存盘，放弃这些修改吗？"));
        click(w, "saveButton");
        QVERIFY(w->statusText().startsWith(QStringLiteral("已存盘1行，")));
        const auto asked = dialogs->questions.size();
        QVERIFY(w->close());
        QCOMPARE(dialogs->questions.size(), asked);  // nothing unsaved: no question
    }
};

QTEST_MAIN(WinDmbTest)
#include "test_win_dmb.moc"
