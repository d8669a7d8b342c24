// The pendant-class supplement window on a real database: lists from the code
// tables, the inspection-date range, whole-column replaces, compute and save,
// a save that another workstation's change makes fail, and entry numbers.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QtTest>

#include "tests/gui/test_supplement_support.h"
#include "supplement/win_bcsj_gj.h"

using namespace vandra;
using namespace vandra::test;

namespace {

// Expected title of every notice the window raises in these tests, compared exactly.
const QString kNotice = QStringLiteral("提示：");

// Seeds one row with the given certificate and inspection time, plus fixed values for mc and sc.
// Extra cells are appended after these, so item("A001", "2024-03-01 10:00:00", {{"jj",
// dec("100")}}) gives five cells.
Cells item(const char* zsh, const char* jyrq, Cells more = {}) {
    Cells cells{{"zsh", str(zsh)}, {"mc", str("吊坠")}, {"jyrq", when(jyrq)}, {"sc", str("未售出")}};
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

}  // namespace

// start() and finish() run around every slot, and dialogs->messages collects the title and text of
// each message the window raises, so tests can count them.
class WinBcsjGjTest : public QObject, SupplementFixture<win_bcsj_gj> {
    Q_OBJECT

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void controlsCarryTheirCaptions() {
        openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("补充挂件类窗口"));
        const std::pair<const char*, const char*> captions[] = {
            {"cb_7", "费用替换"}, {"cb_6", "品名替换"}, {"cb_5", "存    盘"},   {"cb_4", "计    算"},
            {"cb_jxs", "经销商 "}, {"cb_cd", "产地替换"}, {"cb_cz", "厂址替换"}, {"cb_cm", "厂名替换"},
            {"cb_3", "进货时间"}, {"cb_zk", "折扣替换"}, {"cb_xs", "定价系数替换"}, {"cb_cl", "材料替换"},
            {"cb_2", "返  回"},   {"cb_1", "日期确定"}};
        // Captions are compared exactly, including the spaces inside them.
        for (const auto& [name, caption] : captions) QCOMPARE(control<QPushButton>(name)->text(), QString(caption));
        QCOMPARE(control<QLabel>("st_1")->text(), QStringLiteral("补充挂件类数据"));
        QCOMPARE(control<QLabel>("st_7")->text(), QStringLiteral("收益 =售价－进价×重量－费用"));
        QCOMPARE(control<QGroupBox>("gb_1")->title(), QStringLiteral("整列替换"));
        // Each of the three pickers must hold today's date as soon as the window opens.
        for (const char* name : {"uo_1", "uo_2", "uo_jhsj"})  // the pickers start at today, as the native control does
            QCOMPARE(control<uo_comctl_datetime>(name)->of_getdate()->date, Date::today());
    }

    void listsFilledFromCodeTablesInTheirOrder() {
        // The seed helpers answer an empty string on success and an error text otherwise.
        QCOMPARE(seedCodeTables(), QString());
        openWindow();
        const QStringList pm = entries(control<QComboBox>("ddlb_pm"));
        QCOMPARE(pm.size(), 3);
        // The product-name list must match the table's rows in query order.
        QCOMPARE(pm, queried("SELECT pmmc.pm FROM pmmc"));
        QCOMPARE(entries(control<QComboBox>("ddlb_cl")), queried("SELECT clmc.mc, clmc.hl, clmc.jj FROM clmc"));
        // One pass over the makers fills three lists; repeated names stay.
        QCOMPARE(entries(control<QComboBox>("ddlb_cm")),
                 QStringList({QStringLiteral("周氏金行"), QStringLiteral("华东首饰厂"), QStringLiteral("周氏金行")}));
        QCOMPARE(entries(control<QComboBox>("ddlb_cz")),
                 QStringList({QStringLiteral("深圳水贝"), QStringLiteral("上海"), QStringLiteral("广州番禺")}));
        QCOMPARE(entries(control<QComboBox>("ddlb_cd")),
                 QStringList({QStringLiteral("深圳"), QStringLiteral("深圳"), QStringLiteral("广州")}));
        QCOMPARE(entries(control<QComboBox>("ddlb_jxs")),
                 QStringList({QStringLiteral("乙经销商"), QStringLiteral("甲经销商")}));
        // Filling a list must not select an entry: each one starts with empty current text, no
        // rows are fetched and no message is raised.
        for (const char* name : {"ddlb_pm", "ddlb_cl", "ddlb_cm", "ddlb_cz", "ddlb_cd", "ddlb_jxs"})
            QCOMPARE(control<QComboBox>(name)->currentText(), QString());  // nothing chosen yet
        QCOMPARE(dw()->rowcount(), 0L);
        QVERIFY(dialogs->messages.empty());
    }

    void fetchIncludesBothEndSeconds() {
        // Rows sit on the second either side of each day boundary. C005 has no inspection date, so
        // no range ever fetches it.
        QCOMPARE(seed("gj", {item("B004", "2024-03-03 00:00:00"), item("A002", "2024-03-02 23:59:59"),
                             item("A001", "2024-03-01 00:00:00"), item("B003", "2024-02-29 23:59:59"),
                             {{"zsh", str("C005")}}}),
                 QString());
        openWindow();
        const struct {
            const char *from, *to;
            QStringList rows;
        } cases[] = {
            {"2024-03-01", "2024-03-02", {"A001", "A002"}},
            {"2024-03-02", "2024-03-02", {"A002"}},
            {"2024-03-02", "2024-03-01", {}},
            {"2024-02-29", "2024-03-03", {"A001", "A002", "B003", "B004"}},
        };
        for (const auto& c : cases) {
            fetch(c.from, c.to);
            QCOMPARE(certificates(dw()->view()), c.rows);
        }
        QVERIFY(dialogs->messages.empty());
    }

    void replaceButtonsWriteTheirColumnIntoEveryRow() {
        QCOMPARE(seedCodeTables(), QString());
        QCOMPARE(seed("gj", {item("A001", "2024-03-01 08:00:00"), item("A002", "2024-03-01 09:00:00")}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(dw()->rowcount(), 2L);

        const struct {
            const char *button, *list, *column;
        } fromLists[] = {{"cb_6", "ddlb_pm", "pm"},   {"cb_cl", "ddlb_cl", "cl"}, {"cb_cm", "ddlb_cm", "cm"},
                         {"cb_cz", "ddlb_cz", "cz"},  {"cb_cd", "ddlb_cd", "cd"}, {"cb_jxs", "ddlb_jxs", "jxs"}};
        for (const auto& c : fromLists) {
            auto* list = control<QComboBox>(c.list);
            // Index 1 is used so that the value written differs from the first entry. The same
            // text must then appear in the column of both rows.
            list->setCurrentIndex(1);
            click(w, c.button);
            for (long row = 1; row <= 2; ++row)
                QCOMPARE(QString::fromStdString(dw()->getitemstring(row, c.column).value_or("(null)")),
                         list->itemText(1));
        }
        const struct {
            const char *button, *entry, *typed, *column, *stored;
        } fromEntries[] = {{"cb_7", "sle_fy", "12.5", "fy", "12.5"},
                           {"cb_xs", "sle_xs", "1.1", "xs", "1.1"},  // exactly 1.1, not its single-precision neighbour
                           {"cb_zk", "sle_zk", "", "zk", "0"}};
        for (const auto& c : fromEntries) {
            control<QLineEdit>(c.entry)->setText(QString::fromUtf8(c.typed));
            click(w, c.button);
            for (long row = 1; row <= 2; ++row) QCOMPARE(number(row, c.column), QString(c.stored));
        }
        // The purchase-time button copies the date of the uo_jhsj picker into jhsj in every row.
        control<uo_comctl_datetime>("uo_jhsj")->of_setdate(textToDate("2024-05-06"));
        click(w, "cb_3");
        for (long row = 1; row <= 2; ++row)
            QCOMPARE(dw()->getitemdatetime(row, "jhsj")->date, *textToDate("2024-05-06"));

        QVERIFY(dw()->isModified(1) && dw()->isModified(2));
        QVERIFY(dialogs->messages.empty());
        // Each replace marks both rows modified, and saving stores them without a message; the
        // stored maker is compared with the list's entry at index 1.
        click(w, "cb_5");
        QVERIFY(dialogs->messages.empty());
        QCOMPARE(stored("gj", "A002", "cm").value_or(""), entries(control<QComboBox>("ddlb_cm"))[1].toStdString());
        QCOMPARE(storedNumber("gj", "A002", "xs"), QStringLiteral("1.1"));
    }

    void computeThenSaveThenFetchShowsStoredPrices() {
        QCOMPARE(seed("gj", {item("A001", "2024-03-01 10:00:00",
                                  {{"jj", dec("100")}, {"zl", dec("2.5")}, {"fy", dec("30")}, {"xs", dec("1.8")},
                                   {"zk", dec("0.9")}}),
                             item("A002", "2024-03-01 10:00:00", {{"jj", dec("10.123")}, {"zl", dec("3")},
                                                                  {"fy", dec("0.004")}}),
                             item("A003", "2024-03-01 10:00:00")}),
                 QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        const struct {
            const char *zsh, *jg, *sj, *sy;
        } expected[] = {{"A001", "504", "453.6", "173.6"}, {"A002", "30.37", "30.37", "-0.004"}, {"A003", "0", "0", "0"}};

        // Computed values that are not saved are gone after a new fetch.
        click(w, "cb_4");
        QCOMPARE(number(1, "jg"), QStringLiteral("504"));
        fetch("2024-03-01", "2024-03-01");
        // A new fetch reloads from the database, dropping the unsaved results and the rows'
        // modified state.
        QCOMPARE(number(1, "jg"), QStringLiteral("(null)"));
        QVERIFY(!dw()->isModified(1));

        click(w, "cb_4");
        for (long row = 1; row <= 3; ++row) {
            const auto& e = expected[row - 1];
            QCOMPARE(number(row, "jg"), QString(e.jg));
            QCOMPARE(number(row, "sj"), QString(e.sj));
            QCOMPARE(number(row, "sy"), QString(e.sy));
        }
        click(w, "cb_5");
        QVERIFY(dialogs->messages.empty());
        // A successful save leaves rows unmodified. Stored values and a refetch show the same
        // prices, in certificate order.
        QVERIFY(!dw()->isModified(1) && !dw()->isModified(3));
        for (const auto& e : expected) {
            QCOMPARE(storedNumber("gj", e.zsh, "jg"), QString(e.jg));
            QCOMPARE(storedNumber("gj", e.zsh, "sy"), QString(e.sy));
        }
        fetch("2024-03-01", "2024-03-01");
        for (long row = 1; row <= 3; ++row) {
            const auto& e = expected[row - 1];
            QCOMPARE(certificates(dw()->view())[row - 1], QString(e.zsh));
            QCOMPARE(number(row, "sj"), QString(e.sj));
            QCOMPARE(number(row, "sy"), QString(e.sy));
        }
    }

    void cellBeingTypedTakesPartInCompute() {
        QCOMPARE(seed("gj", {item("A001", "2024-03-01 10:00:00", {{"jj", dec("100")}, {"zl", dec("1")}})}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        QTableView* table = dw()->table();
        int jjColumn = -1;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            if (table->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("进价")) jjColumn = c;
        QVERIFY(jjColumn >= 0);
        const QModelIndex cell = table->model()->index(0, jjColumn);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        // The value stays in the open editor, not yet committed to the model. Compute must still
        // use 200 and give jg = 200 × 1 = 200.
        editor->insert(QStringLiteral("200"));
        click(w, "cb_4");
        QCOMPARE(number(1, "jj"), QStringLiteral("200"));
        QCOMPARE(number(1, "jg"), QStringLiteral("200"));
    }

    void saveThatMeetsAnotherWorkstationsChangeLosesNothing() {
        QCOMPARE(seed("gj", {item("A001", "2024-03-01 10:00:00"), item("A002", "2024-03-01 11:00:00")}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        // Changes A002 on another connection after the window has fetched it, so the window's save
        // meets a changed row.
        QCOMPARE(changeElsewhere("UPDATE gj SET fy = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text},
                                 {dec("7"), str("A002")}),
                 QString());

        control<QLineEdit>("sle_fy")->setText(QStringLiteral("5"));
        click(w, "cb_7");
        click(w, "cb_5");
        // One notice names A002. A001's value is not stored either, so no part of the save reaches
        // the database.
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(dialogs->messages[0].title, kNotice);
        QVERIFY2(dialogs->messages[0].text.contains(QStringLiteral("A002")), qPrintable(dialogs->messages[0].text));
        // The grid keeps its changes; the database keeps the other workstation's.
        QVERIFY(dw()->isModified(1) && dw()->isModified(2));
        QCOMPARE(number(1, "fy"), QStringLiteral("5"));
        QCOMPARE(storedNumber("gj", "A001", "fy"), QStringLiteral("(null)"));
        QCOMPARE(storedNumber("gj", "A002", "fy"), QStringLiteral("7"));

        // The connection is usable again: a fresh fetch shows the stored values and saves.
        dialogs->messages.clear();
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(number(2, "fy"), QStringLiteral("7"));
        click(w, "cb_7");
        click(w, "cb_5");
        QVERIFY(dialogs->messages.empty());
        QCOMPARE(storedNumber("gj", "A002", "fy"), QStringLiteral("5"));
    }

    void entryNumbersAreReadExactlyOrRefused() {
        QCOMPARE(seed("gj", {item("A001", "2024-03-01 10:00:00", {{"xs", dec("2")}})}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        // Refused inputs include full-width digits, a decimal comma, twelve integer digits and
        // five decimal places. Each raises one notice quoting the text and leaves xs and the row's
        // modified state unchanged.
        for (const char* typed : {"abc", "1.2.3", "1,5", "１.５", "123456789012", "0.00001", "-"}) {
            dialogs->messages.clear();
            control<QLineEdit>("sle_xs")->setText(QString::fromUtf8(typed));
            click(w, "cb_xs");
            QCOMPARE(dialogs->messages.size(), size_t(1));
            QCOMPARE(dialogs->messages[0].title, kNotice);
            QCOMPARE(dialogs->messages[0].text, QStringLiteral("请输入有效的数字：") + QString::fromUtf8(typed));
            QCOMPARE(number(1, "xs"), QStringLiteral("2"));
            QVERIFY(!dw()->isModified(1));
        }
        // A pasted megabyte is quoted by its first 40 characters.
        dialogs->messages.clear();
        // 1 << 20 is 1,048,576 nines; the notice quotes only the first 40, followed by an
        // ellipsis.
        control<QLineEdit>("sle_xs")->setText(QString(1 << 20, QLatin1Char('9')));
        click(w, "cb_xs");
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(dialogs->messages[0].text,
                 QStringLiteral("请输入有效的数字：") + QString(40, QLatin1Char('9')) + QStringLiteral("…"));
        dialogs->messages.clear();
        // Surrounding spaces are trimmed and empty text is 0. Eleven integer digits with four
        // decimals is the largest shape taken, matching a NUMERIC(15,4) column.
        for (const auto& [typed, stored] : {std::pair{" 3 ", "3"}, {"12345678901.1234", "12345678901.1234"},
                                            {"-0.5", "-0.5"}, {"", "0"}}) {
            control<QLineEdit>("sle_xs")->setText(QString::fromUtf8(typed));
            click(w, "cb_xs");
            QCOMPARE(number(1, "xs"), QString(stored));
        }
        QVERIFY(dialogs->messages.empty());
    }

    // Every row is computed and checked before anything is stored: a row whose
    // results leave the decimal range, or fit it but not their NUMERIC(15,4)
    // column, stops the pass with its row number and no row gets a result.
    void resultsTooLargeStopComputeBeforeAnythingIsStored() {
        // The largest value a NUMERIC(15,4) column holds: eleven nines, then four nines after the
        // point.
        const Value huge = dec("99999999999.9999");
        const struct {
            const char* name;
            Cells inputs;
        } cases[] = {
            {"beyond the decimal range", {{"jj", huge}, {"zl", huge}, {"xs", huge}}},
            // jg about 10^33 and sj about 10^37: within 38 digits, far beyond the column.
            {"beyond the column", {{"jj", dec("99999999999")}, {"zl", dec("99999999999")},
                                   {"xs", dec("99999999999")}, {"zk", dec("9999")}}},
            {"one digit beyond the column", {{"jj", dec("99999999999")}, {"zl", dec("2")}}},
        };
        for (const auto& c : cases) {
            // Each case runs with a fresh database and window, so earlier cases leave no rows or
            // messages behind.
            cleanup();
            init();
            QCOMPARE(seed("gj", {item("A001", "2024-03-01 10:00:00", {{"jj", dec("100")}, {"zl", dec("2")}}),
                                 item("A002", "2024-03-01 10:00:00", c.inputs),
                                 item("A003", "2024-03-01 10:00:00", {{"jj", dec("100")}, {"zl", dec("3")}})}),
                     QString());
            openWindow();
            fetch("2024-03-01", "2024-03-01");
            click(w, "cb_4");
            w->grab();  // the grid and its totals line paint whatever the rows hold
            QVERIFY2(dialogs->messages.size() == 1, c.name);
            QCOMPARE(dialogs->messages[0].title, kNotice);
            // Only row 2 is named, and rows 1 and 3, which could be computed, get no results
            // either.
            QCOMPARE(dialogs->messages[0].text, QStringLiteral("第2行数值过大，无法计算。"));
            for (long row = 1; row <= 3; ++row)
                for (const char* column : {"jg", "sj", "sy"}) QCOMPARE(number(row, column), QStringLiteral("(null)"));
            QVERIFY2(!dw()->isModified(1) && !dw()->isModified(2), c.name);
        }
    }

    void failedStatementsAreReportedAndLeaveTheConnectionUsable() {
        QCOMPARE(seedCodeTables(), QString());
        QCOMPARE(seed("gj", {item("A001", "2024-03-01 10:00:00")}), QString());
        // Dropping the product-name table before the window opens makes its list query fail on
        // open.
        QCOMPARE(changeElsewhere("DROP TABLE pmmc", {}, {}), QString());
        openWindow();
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(dialogs->messages[0].title, kNotice);
        QVERIFY(!dialogs->messages[0].text.isEmpty());
        QCOMPARE(control<QComboBox>("ddlb_pm")->count(), 0);
        // The failure raises one notice and leaves that list empty, while the lists read after it
        // are still filled.
        QCOMPARE(control<QComboBox>("ddlb_jxs")->count(), 2);  // the tables after it are still read

        dialogs->messages.clear();
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(dw()->rowcount(), 1L);
        // Dropping the main table after one successful fetch makes the next fetch's statement
        // fail.
        QCOMPARE(changeElsewhere("DROP TABLE gj", {}, {}), QString());
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(dialogs->messages.size(), size_t(1));  // not an empty grid shown as "nothing found"
        QCOMPARE(dialogs->messages[0].title, kNotice);
    }

    void rowsBeyondSixteenBitCounters() {
        const long kRows = 40000;
        // A recursive query inserts 40000 rows, R100001 to R140000, all inspected on the same day,
        // with jj 100 and zl 1.5.
        QCOMPARE(changeElsewhere("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                     std::to_string(kRows) +
                                     ") INSERT INTO gj (zsh, jj, zl, jyrq, sc) "
                                     "SELECT 'R' || (100000 + i), 100, 1.5, ?, 'x' FROM n",
                                 {ColumnType::DateTime}, {when("2024-03-01 12:00:00")}),
                 QString());
        openWindow();
        QElapsedTimer timer;
        timer.start();
        fetch("2024-03-01", "2024-03-01");
        const qint64 fetched = timer.restart();
        QCOMPARE(dw()->rowcount(), kRows);
        control<QLineEdit>("sle_fy")->setText(QStringLiteral("2"));
        click(w, "cb_7");
        const qint64 replaced = timer.restart();
        click(w, "cb_4");
        const qint64 computed = timer.restart();
        // Timings are only logged, never asserted.
        qInfo("%ld rows on %s: fetch %lld ms, replace %lld ms, compute %lld ms", kRows, driverName(), fetched,
              replaced, computed);
        // Row 32767 is the largest signed 16-bit count and 32768 the first beyond it. With fy set
        // to 2, jg is (100×1.5+2) = 152 in every checked row.
        for (long row : {1L, 32767L, 32768L, kRows}) {
            QCOMPARE(number(row, "fy"), QStringLiteral("2"));
            QCOMPARE(number(row, "jg"), QStringLiteral("152"));
        }
        QVERIFY(dialogs->messages.empty());
    }
};

QTEST_MAIN(WinBcsjGjTest)
#include "test_win_bcsj_gj.moc"
