// The inlaid-class supplement window on a real database: its own lists, the
// inspection-date range on xql, all thirteen whole-column replaces (gold
// names into mc), the inlaid price rules through save and fetch, a save that
// another workstation's change makes fail, and entry numbers.
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include "tests/gui/test_supplement_support.h"
#include "supplement/win_bcsj_xql.h"

using namespace vandra;
using namespace vandra::test;

namespace {

const QString kNotice = QStringLiteral("提示：");

// Builds the cells of one seeded xql row. The four base columns come first and the cells in more
// are appended after them, so a test can add price inputs without repeating the base. Every row
// built here starts with sc set to 未售出.
Cells item(const char* zsh, const char* jyrq, Cells more = {}) {
    Cells cells{{"zsh", str(zsh)}, {"bsmc", str("红宝石")}, {"jyrq", when(jyrq)}, {"sc", str("未售出")}};
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

}  // namespace

// The fixture supplies w, dialogs, dw(), control, click, fetch, seed and the stored-value readers
// used below. init and cleanup wrap every test in start and finish, so each test seeds its own
// rows and opens its own window.
class WinBcsjXqlTest : public QObject, SupplementFixture<win_bcsj_xql> {
    Q_OBJECT

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    // seedCodeTables and seed report success as an empty string, hence the comparisons with
    // QString().
    void captionsAndListsFromCodeTables() {
        QCOMPARE(seedCodeTables(), QString());
        openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("补充镶嵌类窗口"));
        const std::pair<const char*, const char*> captions[] = {
            {"cb_fy", "费用替换"}, {"cb_5", "存    盘"},   {"cb_4", "计    算"},   {"cb_jxs", "经销商 "},
            {"cb_cd", "产地替换"}, {"cb_cz", "厂址替换"},   {"cb_cm", "厂名替换"},   {"cb_3", "进货时间"},
            {"cb_zk", "折扣替换"}, {"cb_xs", "定价系数替换"}, {"cb_jj", "金进价替换"}, {"cb_hl", "含量替换"},
            {"cb_cl", "材料替换"}, {"cb_jpm", "品名替换"},   {"cb_jm", "金名替换"},   {"cb_2", "返  回"},
            {"cb_1", "日期确定"}};
        for (const auto& [name, caption] : captions) QCOMPARE(control<QPushButton>(name)->text(), QString(caption));
        QCOMPARE(control<QLabel>("st_4")->text(), QStringLiteral("(元/克)"));
        QCOMPARE(control<QLabel>("st_5")->text(), QStringLiteral("计算公式：价格=(金进价×重量+石价×石重+费用)×定价系数"));

        // Each list is compared with the rows of the matching query, so its order and content
        // follow the code table. The fixed cm and cd lists below repeat 周氏金行 and 深圳, which shows
        // the window fills a list once per row and does not merge equal names.
        QCOMPARE(entries(control<QComboBox>("ddlb_jm")), queried("SELECT mcmc.mc FROM mcmc"));
        QCOMPARE(entries(control<QComboBox>("ddlb_jm")).size(), 2);
        QCOMPARE(entries(control<QComboBox>("ddlb_pm")), queried("SELECT pmmc.pm FROM pmmc"));
        QCOMPARE(entries(control<QComboBox>("ddlb_cl")), queried("SELECT clmc.mc, clmc.hl, clmc.jj FROM clmc"));
        QCOMPARE(entries(control<QComboBox>("ddlb_hl")), queried("SELECT hlmc.hl FROM hlmc"));
        QCOMPARE(entries(control<QComboBox>("ddlb_hl")).size(), 3);
        QCOMPARE(entries(control<QComboBox>("ddlb_cm")),
                 QStringList({QStringLiteral("周氏金行"), QStringLiteral("华东首饰厂"), QStringLiteral("周氏金行")}));
        QCOMPARE(entries(control<QComboBox>("ddlb_cd")),
                 QStringList({QStringLiteral("深圳"), QStringLiteral("深圳"), QStringLiteral("广州")}));
        QCOMPARE(entries(control<QComboBox>("ddlb_jxs")),
                 QStringList({QStringLiteral("乙经销商"), QStringLiteral("甲经销商")}));
        // Opening the window and filling every list must not raise any message.
        QVERIFY(dialogs->messages.empty());
    }

    // The seeded times sit one second on either side of each boundary. For 2024-03-01 to
    // 2024-03-02, A001 (03-01 00:00:00) and A002 (03-02 23:59:59) are inside, while B003 (02-29
    // 23:59:59) and B004 (03-03 00:00:00) are outside. A002 was seeded before A001, yet A001 is
    // expected first. A reversed range yields no rows and no message.
    void fetchIncludesBothEndSeconds() {
        QCOMPARE(seed("xql", {item("B004", "2024-03-03 00:00:00"), item("A002", "2024-03-02 23:59:59"),
                              item("A001", "2024-03-01 00:00:00"), item("B003", "2024-02-29 23:59:59")}),
                 QString());
        openWindow();
        const struct {
            const char *from, *to;
            QStringList rows;
        } cases[] = {
            {"2024-03-01", "2024-03-02", {"A001", "A002"}},
            {"2024-03-01", "2024-03-01", {"A001"}},
            {"2024-03-03", "2024-02-29", {}},
        };
        for (const auto& c : cases) {
            fetch(c.from, c.to);
            QCOMPARE(certificates(dw()->view()), c.rows);
        }
        QVERIFY(dialogs->messages.empty());
    }

    void replaceButtonsWriteTheirColumnIntoEveryRow() {
        QCOMPARE(seedCodeTables(), QString());
        QCOMPARE(seed("xql", {item("A001", "2024-03-01 08:00:00"), item("A002", "2024-03-01 09:00:00")}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(dw()->rowcount(), 2L);

        const struct {
            const char *button, *list, *column;
        } fromLists[] = {{"cb_jm", "ddlb_jm", "mc"},  // the gold-name list feeds mc
                         {"cb_jpm", "ddlb_pm", "pm"}, {"cb_cl", "ddlb_cl", "cl"},   {"cb_hl", "ddlb_hl", "hl"},
                         {"cb_cm", "ddlb_cm", "cm"},  {"cb_cz", "ddlb_cz", "cz"},   {"cb_cd", "ddlb_cd", "cd"},
                         {"cb_jxs", "ddlb_jxs", "jxs"}};
        // Index 1 is picked so the written value differs from a list's first entry. Every fetched
        // row must then hold exactly that entry's text. A missing value would read "(null)" and
        // fail the comparison.
        for (const auto& c : fromLists) {
            auto* list = control<QComboBox>(c.list);
            list->setCurrentIndex(1);
            click(w, c.button);
            for (long row = 1; row <= 2; ++row)
                QCOMPARE(QString::fromStdString(dw()->getitemstring(row, c.column).value_or("(null)")),
                         list->itemText(1));
        }
        const struct {
            const char *button, *entry, *typed, *column, *stored;
        } fromEntries[] = {{"cb_fy", "sle_fy", "12.5", "fy", "12.5"},
                           {"cb_xs", "sle_xs", "1.8", "xs", "1.8"},
                           {"cb_zk", "sle_zk", "0.95", "zk", "0.95"},
                           {"cb_jj", "sle_jj", "1.1", "jj", "1.1"}};
        // The typed text is parsed as a number and written into every row. number() renders the
        // stored decimal, so "12.5" must read back unchanged.
        for (const auto& c : fromEntries) {
            control<QLineEdit>(c.entry)->setText(QString::fromUtf8(c.typed));
            click(w, c.button);
            for (long row = 1; row <= 2; ++row) QCOMPARE(number(row, c.column), QString(c.stored));
        }
        // The date control, not a text entry, feeds jhsj. Only the date part is compared.
        control<uo_comctl_datetime>("uo_jhsj")->of_setdate(textToDate("2024-05-06"));
        click(w, "cb_3");
        for (long row = 1; row <= 2; ++row)
            QCOMPARE(dw()->getitemdatetime(row, "jhsj")->date, *textToDate("2024-05-06"));

        // None of the thirteen replaces may raise a message. The save must not raise one either,
        // and the values read back are taken from the database, not from the grid.
        QVERIFY(dialogs->messages.empty());
        click(w, "cb_5");
        QVERIFY(dialogs->messages.empty());
        QCOMPARE(stored("xql", "A001", "mc").value_or(""), entries(control<QComboBox>("ddlb_jm"))[1].toStdString());
        QCOMPARE(stored("xql", "A002", "hl").value_or(""), entries(control<QComboBox>("ddlb_hl"))[1].toStdString());
        QCOMPARE(storedNumber("xql", "A002", "jj"), QStringLiteral("1.1"));
    }

    void inlaidRulesThroughComputeSaveAndFetch() {
        // Worked example for A001: jg = (300×5.25 + 1200×0.35 + 50) × 1.5 = 2045 × 1.5 = 3067.5.
        // Then sj = 3067.5 × 0.95 = 2914.125, shown as 2914.13, and sy = 2914.13 − 2045 = 869.13.
        // For A002, which has no xs, jg = 10.123×3 + 0.004 = 30.373, stored to two places as
        // 30.37. A003 has no inputs at all, so its jg is 0.
        QCOMPARE(seed("xql", {item("A001", "2024-03-01 10:00:00",
                                   {{"jj", dec("300")}, {"zl", dec("5.25")}, {"shj", dec("1200")}, {"shz", dec("0.35")},
                                    {"fy", dec("50")}, {"xs", dec("1.5")}, {"zk", dec("0.95")}}),
                              item("A002", "2024-03-01 10:00:00",
                                   {{"jj", dec("10.123")}, {"zl", dec("3")}, {"fy", dec("0.004")}}),
                              item("A003", "2024-03-01 10:00:00")}),
                 QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        click(w, "cb_4");
        click(w, "cb_5");
        QVERIFY(dialogs->messages.empty());

        // An empty discount leaves the selling price and the profit empty.
        const struct {
            const char *zsh, *jg, *sj, *sy;
        } expected[] = {{"A001", "3067.5", "2914.13", "869.13"},
                        {"A002", "30.37", "(null)", "(null)"},
                        {"A003", "0", "(null)", "(null)"}};
        // Fetching again replaces the grid with what was saved, so these checks see stored values,
        // not values still held in memory.
        fetch("2024-03-01", "2024-03-01");
        for (long row = 1; row <= 3; ++row) {
            const auto& e = expected[row - 1];
            QCOMPARE(number(row, "jg"), QString(e.jg));
            QCOMPARE(number(row, "sj"), QString(e.sj));
            QCOMPARE(number(row, "sy"), QString(e.sy));
            QCOMPARE(storedNumber("xql", e.zsh, "sj"), QString(e.sj));
        }

        // An empty discount field writes 0, which the computation takes as 1.
        control<QLineEdit>("sle_zk")->clear();
        click(w, "cb_zk");
        click(w, "cb_4");
        QCOMPARE(number(2, "zk"), QStringLiteral("0"));
        QCOMPARE(number(2, "sj"), QStringLiteral("30.37"));
        QCOMPARE(number(2, "sy"), QStringLiteral("-0.004"));
        QVERIFY(dialogs->messages.empty());
    }

    // A price computed from a missing stone or gold price is asked about
    // first; a save of rows changed after their computation is asked about
    // (否 saves nothing); with neither, no question at all.
    void missingInputsAndStalePricesAreAskedAbout() {
        const Cells priced{{"jj", dec("300")}, {"zl", dec("5")}, {"shj", dec("1000")}, {"shz", dec("0.5")},
                           {"xs", dec("1.5")}, {"zk", dec("1")}};
        // The erase positions depend on the order of priced. Index 2 removes shj and index 0
        // removes jj.
        Cells noStonePrice = priced, noGoldPrice = priced;
        noStonePrice.erase(noStonePrice.begin() + 2);
        noGoldPrice.erase(noGoldPrice.begin());
        QCOMPARE(seed("xql", {item("A1", "2024-03-01 10:00:00", priced), item("A2", "2024-03-01 10:00:00", noStonePrice),
                              item("A3", "2024-03-01 10:00:00", noGoldPrice)}),
                 QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        // The first question is answered 否, so the computation is abandoned before any row
        // changes.
        dialogs->answers = {false};
        click(w, "cb_4");
        QCOMPARE(dialogs->questions.back().text, QStringLiteral("第2行缺少石价，第3行缺少金进价，仍要计算吗？"));
        QCOMPARE(number(1, "jg"), QStringLiteral("(null)"));  // 否: nothing computed
        click(w, "cb_4");  // 是
        // Worked example for A1: (300×5 + 1000×0.5) × 1.5 = 2000 × 1.5 = 3000. A1 has no fy, and
        // the result shows that a missing fy adds nothing.
        QCOMPARE(number(1, "jg"), QStringLiteral("3000"));
        // The question count is taken here so the save can be shown to ask nothing further.
        const size_t asked = dialogs->questions.size();
        click(w, "cb_5");  // every changed row freshly computed: no question
        QCOMPARE(dialogs->questions.size(), asked);
        QVERIFY(w->statusText().startsWith(QStringLiteral("已存盘3行")));

        // setitem returns 1 on success. The edit makes row 1 differ from the values it was
        // computed with.
        QCOMPARE(dw()->setitem(1, "shz", dec("0.6")), 1);  // the stone weight changes after 计算
        dialogs->answers = {false};
        click(w, "cb_5");
        QCOMPARE(dialogs->questions.back().text, QStringLiteral("有1行修改后尚未重新计算，仍要存盘吗？"));
        QCOMPARE(storedNumber("xql", "A1", "shz"), QStringLiteral("0.5"));  // 否: nothing saved
        // Answering 否 leaves the edited row marked as modified and not stored, so it can still be
        // saved later.
        QCOMPARE(dw()->modifiedCount(), 1L);
    }

    // The inlaid price is NUMERIC(15,2): thirteen integer digits fit it, while
    // the selling price (NUMERIC(15,4)) holds eleven; compute checks each
    // result against its own column and stores nothing when one does not fit.
    void computeChecksEachResultAgainstItsColumn() {
        // For A001, 99999999999 × 1 gives eleven digits, which fits both columns. For A002, × 100
        // gives 9999999999900, thirteen digits. That still fits jg, and because there is no zk, no
        // sj is computed.
        QCOMPARE(seed("xql", {item("A001", "2024-03-01 10:00:00", {{"jj", dec("99999999999")}, {"zl", dec("1")}}),
                              item("A002", "2024-03-01 10:00:00",
                                   {{"jj", dec("99999999999")}, {"zl", dec("100")}})}),
                 QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        click(w, "cb_4");
        QVERIFY(dialogs->messages.empty());
        QCOMPARE(number(1, "jg"), QStringLiteral("99999999999"));
        QCOMPARE(number(2, "jg"), QStringLiteral("9999999999900"));  // thirteen digits, and no discount given

        QCOMPARE(dw()->setitem(2, "zk", dec("1")), 1);
        // Clearing the modified flags lets the final check show that the refused computation left
        // every row untouched, including row 1, whose values would fit.
        dw()->resetupdate();
        click(w, "cb_4");
        // With zk = 1, A002's sj would be 9999999999900. That is thirteen integer digits against
        // the eleven sj holds, so exactly one message names row 2.
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("第2行数值过大，无法计算。"));
        QCOMPARE(number(2, "sj"), QStringLiteral("(null)"));
        QVERIFY(!dw()->isModified(1) && !dw()->isModified(2));
    }

    void saveThatMeetsAnotherWorkstationsChangeLosesNothing() {
        QCOMPARE(seed("xql", {item("A001", "2024-03-01 10:00:00"), item("A002", "2024-03-01 11:00:00")}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        // The other workstation changes A002 after this window fetched it, so A002's stored row no
        // longer matches what the grid read.
        QCOMPARE(changeElsewhere("UPDATE xql SET jj = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text},
                                 {dec("350"), str("A002")}),
                 QString());

        control<QLineEdit>("sle_jj")->setText(QStringLiteral("420.5"));
        click(w, "cb_jj");
        click(w, "cb_5");
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(dialogs->messages[0].title, kNotice);
        QVERIFY2(dialogs->messages[0].text.contains(QStringLiteral("A002")), qPrintable(dialogs->messages[0].text));
        // The failed save stores neither row, not even A001, and both rows keep the local 420.5 as
        // unsaved changes. The database keeps the other workstation's 350 for A002.
        QVERIFY(dw()->isModified(1) && dw()->isModified(2));
        QCOMPARE(number(1, "jj"), QStringLiteral("420.5"));
        QCOMPARE(storedNumber("xql", "A001", "jj"), QStringLiteral("(null)"));
        QCOMPARE(storedNumber("xql", "A002", "jj"), QStringLiteral("350"));
    }

    void invalidEntryNumberIsRefused() {
        QCOMPARE(seed("xql", {item("A001", "2024-03-01 10:00:00", {{"jj", dec("300")}})}), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        // The inputs are non-digits, an exponent with no digits, and five decimals; the accepted
        // inputs earlier had at most two. Messages are cleared each time, so exactly one notice is
        // expected per input, and row 1 keeps its seeded 300 unmodified.
        for (const char* typed : {"四百", "1e", "0.12345"}) {
            dialogs->messages.clear();
            control<QLineEdit>("sle_jj")->setText(QString::fromUtf8(typed));
            click(w, "cb_jj");
            QCOMPARE(dialogs->messages.size(), size_t(1));
            QCOMPARE(dialogs->messages[0].title, kNotice);
            QCOMPARE(dialogs->messages[0].text, QStringLiteral("请输入有效的数字：") + QString::fromUtf8(typed));
            QCOMPARE(number(1, "jj"), QStringLiteral("300"));
            QVERIFY(!dw()->isModified(1));
        }
    }
};

QTEST_MAIN(WinBcsjXqlTest)
#include "test_win_bcsj_xql.moc"
