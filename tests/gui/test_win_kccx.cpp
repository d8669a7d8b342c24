// The stock search window on a real database: each criterion alone and
// together over both item tables, a scanner typing a number and Enter, a
// starting-with search that takes % and _ literally, both ends of a date
// range, a certificate number held by both tables, and the totals.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "runtime/ui/screen.h"
#include "tests/gui/test_supplement_support.h"
#include "stock/win_kccx.h"

using namespace vandra;
using namespace vandra::test;

namespace {

// An item as reception stores it; pendants keep their name in mc, inlaid items in bsmc.
Cells item(const char* nameColumn, const char* zsh, const char* name, const char* jyrq, const char* sc = "未售出",
           Cells more = {}) {
    Cells cells{{"zsh", str(zsh)}, {nameColumn, str(name)}, {"jyrq", when(jyrq)}, {"sc", str(sc)}};
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// Pendants and inlaid items around the edges the criteria have.
QString seedStock() {
    QString failed = seed("gj", {item("mc", "GJ-100", "玉坠", "2024-03-01 00:00:00", "未售出",
                                            {{"zl", dec("1.5")}, {"jj", dec("100")}, {"jg", dec("250.5")},
                                             {"sj", dec("200.4")}}),
                                 item("mc", "GJ-101", "金坠", "2024-03-02 23:59:59", "已售出"),
                                 item("mc", "A%1", "银坠", "2024-02-29 23:59:59"),
                                 item("mc", "AB1", "金链", "2024-03-03 00:00:00"),
                                 item("mc", "TWIN1", "玉坠", "2024-03-01 12:00:00")});
    if (!failed.isEmpty()) return failed;
    return seed("xql", {item("bsmc", "XQ-200", "红宝石", "2024-03-01 08:00:00", "未售出",
                                   {{"zl", dec("2.25")}, {"jj", dec("50")}, {"jg", dec("1000")},
                                    {"sj", dec("900.6")}}),
                        item("bsmc", "A_1", "蓝宝石", "2024-03-02 10:00:00"),
                        item("bsmc", "TWIN1", "翡翠", "2024-03-05 09:00:00")});
}

QStringList found(const ui::DataGrid* grid) {
    QStringList out;
    for (long r = 1; r <= grid->rowcount(); ++r)
        out << QString::fromStdString(grid->getitemstring(r, "lb").value_or("") + ":" +
                                      grid->getitemstring(r, "zsh").value_or(""));
    return out;
}

}  // namespace

class WinKccxTest : public QObject, SupplementFixture<win_kccx> {
    Q_OBJECT

    void type(const char* field, const QString& text) { control<QLineEdit>(field)->setText(text); }
    void choose(const char* list, const QString& entry) {
        auto* l = control<QComboBox>(list);
        l->setCurrentIndex(l->findText(entry));
    }
    void clearCriteria() {
        for (const char* f : {"numberField", "nameField"}) type(f, {});
        for (const char* picker : {"fromDate", "toDate"}) setDateBound(w, picker, {});
        for (const char* l : {"matchList", "saleStateList"}) control<QComboBox>(l)->setCurrentIndex(-1);
    }

private slots:
    void initTestCase() { ui::prepareScreen(); }  // the faces the program draws with
    void init() {
        start();
        QCOMPARE(seedStock(), QString());
        openWindow();
    }
    void cleanup() { finish(); }

    void eachCriterionFindsItsItemsInBothTables() {
        QCOMPARE(w->windowTitle(), QStringLiteral("库存查询"));
        const struct {
            const char *zsh, *how, *from, *to, *sale, *name;
            QStringList expected;
        } cases[] = {
            {"GJ-100", "", "", "", "", "", {"gj:GJ-100"}},
            {"GJ-10", "", "", "", "", "", {}},  // exact: no partial match
            {"GJ-10", "开头相同", "", "", "", "", {"gj:GJ-100", "gj:GJ-101"}},
            {"A%", "开头相同", "", "", "", "", {"gj:A%1"}},  // % is literal, AB1 is not found
            {"A_", "开头相同", "", "", "", "", {"xql:A_1"}},  // _ is literal
            {"TWIN1", "", "", "", "", "", {"gj:TWIN1", "xql:TWIN1"}},
            // Both ends of the range are inside: 00:00:00 on the first day, 23:59:59 on the last.
            {"", "", "2024-03-01", "2024-03-02", "", "",
             {"xql:A_1", "gj:GJ-100", "gj:GJ-101", "gj:TWIN1", "xql:XQ-200"}},
            {"", "", "2024-03-03", "", "", "", {"gj:AB1", "xql:TWIN1"}},
            {"", "", "", "2024-02-29", "", "", {"gj:A%1"}},
            {"", "", "", "", "已售出", "", {"gj:GJ-101"}},
            {"", "", "2024-03-01", "2024-03-01", "未售出", "", {"gj:GJ-100", "gj:TWIN1", "xql:XQ-200"}},
            {"", "", "", "", "", "宝石", {"xql:A_1", "xql:XQ-200"}},
            {"", "", "", "", "", "玉坠", {"gj:GJ-100", "gj:TWIN1"}},
            {"", "", "", "", "", "%", {}},
        };
        for (const auto& c : cases) {
            clearCriteria();
            type("numberField", QString::fromUtf8(c.zsh));
            if (*c.how) choose("matchList", QString::fromUtf8(c.how));
            setDateBound(w, "fromDate", QString::fromUtf8(c.from));
            setDateBound(w, "toDate", QString::fromUtf8(c.to));
            if (*c.sale) choose("saleStateList", QString::fromUtf8(c.sale));
            type("nameField", QString::fromUtf8(c.name));
            click(w, "searchButton");
            QVERIFY2(dialogs->messages.empty(), qPrintable(dialogs->messages.empty() ? "" : dialogs->messages[0].text));
            QCOMPARE(found(dw()), c.expected);
        }
    }

    void scannerNumberAndEnterSearchesAtOnce() {
        auto* field = control<QLineEdit>("numberField");
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("XQ-200"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(found(dw()), QStringList({"xql:XQ-200"}));
        // The next scan replaces the number rather than adding to it.
        QTest::keyClicks(field, QStringLiteral("GJ-101"));
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(found(dw()), QStringList({"gj:GJ-101"}));
        QCOMPARE(dw()->getitemstring(1, "sc"), std::optional<std::string>("已售出"));
    }

    void gridShowsTableNamePricesTotalsAndTwins() {
        click(w, "searchButton");  // no criteria: everything
        QCOMPARE(dw()->rowcount(), 8L);
        const auto* table = dw()->table();
        const auto* model = table->model();
        auto shown = [&](long row, int column) { return model->index(int(row - 1), column).data().toString(); };
        // GJ-100 sorts first among the G's: its row shows 挂件, weight and the three prices.
        long gj100 = found(dw()).indexOf("gj:GJ-100") + 1;
        QCOMPARE(shown(gj100, 0), QStringLiteral("挂件"));
        QCOMPARE(shown(gj100, 5), QStringLiteral("1.500"));
        QCOMPARE(shown(gj100, 6), QStringLiteral("100.00"));
        QCOMPARE(shown(gj100, 7), QStringLiteral("250.50"));
        QCOMPARE(shown(gj100, 8), QStringLiteral("200.40"));
        long xq = found(dw()).indexOf("xql:XQ-200") + 1;
        QCOMPARE(shown(xq, 0), QStringLiteral("镶嵌"));
        QCOMPARE(shown(xq, 2), QStringLiteral("红宝石"));
        // The number held by both tables is marked on both rows and counted.
        for (long r = 1; r <= dw()->rowcount(); ++r)
            QCOMPARE(dw()->getitemstring(r, "cf") == std::optional<std::string>("1"),
                     dw()->getitemstring(r, "zsh") == std::optional<std::string>("TWIN1"));
        QCOMPARE(shown(found(dw()).indexOf("xql:TWIN1") + 1, 11), QStringLiteral("两表均有"));
        QCOMPARE(w->statusText(), QStringLiteral("共找到8件，其中2件的证书号在挂件和镶嵌两表中都有。"));
        // Totals: count, weight and the three prices over both tables.
        QCOMPARE(text(asDecimal(dw()->view().total(1))), QStringLiteral("8"));
        QCOMPARE(text(asDecimal(dw()->view().total(2))), QStringLiteral("3.75"));
        QCOMPARE(text(asDecimal(dw()->view().total(3))), QStringLiteral("150"));
        QCOMPARE(text(asDecimal(dw()->view().total(4))), QStringLiteral("1250.5"));
        QCOMPARE(text(asDecimal(dw()->view().total(5))), QStringLiteral("1101"));
        // Read-only: no cell opens an editor.
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
    }

    // The server ended the session between two searches: the next one connects afresh.
    void searchAfterTheServerDroppedTheConnection() {
        if (test::dialect().databaseIsLocalFile()) QSKIP("only a server ends a session");
        auto st = sqlca().prepare("SELECT pg_backend_pid()");
        QVERIFY(st->execute() == 0 && st->fetch());
        const std::string pid = st->text(1).value_or("");
        st->closeCursor();
        QCOMPARE(sqlca().commit(), 0);
        QCOMPARE(changeElsewhere("SELECT pg_terminate_backend(CAST(? AS integer))", {ColumnType::Text},
                                 {Value(pid)}),
                 QString());
        type("numberField", QStringLiteral("GJ-100"));
        click(w, "searchButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(dialogs->messages.empty() ? "" : dialogs->messages[0].text));
        QCOMPARE(found(dw()), QStringList({"gj:GJ-100"}));
    }

    // The window opens searching every date: both boxes clear, their pickers
    // greyed. A ticked box bounds its end by its picker's date; a reversed
    // range finds nothing and says so.
    void aDateBoundsTheSearchOnlyWhenItsBoxIsTicked() {
        for (const char* end : {"fromDate", "toDate"}) {
            QVERIFY(!control<QCheckBox>((std::string(end) + "Bounded").c_str())->isChecked());
            QVERIFY(!control<QWidget>(end)->isEnabled());
        }
        click(w, "searchButton");
        QCOMPARE(dw()->rowcount(), 8L);
        setDateBound(w, "fromDate", QStringLiteral("2024-03-03"));
        QVERIFY(control<QWidget>("fromDate")->isEnabled());
        click(w, "searchButton");
        QCOMPARE(found(dw()), QStringList({"gj:AB1", "xql:TWIN1"}));
        setDateBound(w, "toDate", QStringLiteral("2024-03-01"));
        click(w, "searchButton");
        QCOMPARE(dw()->rowcount(), 0L);
        QCOMPARE(w->statusText(), QStringLiteral("没有符合条件的记录。"));
        QVERIFY(dialogs->messages.empty());
    }

    // At the window's own size on a 1280 x 1024 screen every column head
    // in sight shows whole: it fits its section, and the section's label,
    // centred in it, lies inside the part of the grid the window shows.
    void everyColumnHeadShowsWhole() {
        w->show();
        click(w, "searchButton");
        QTableView* table = dw()->table();
        QHeaderView* header = table->horizontalHeader();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics fm(header->font());
        QCoreApplication::processEvents();  // the row numbers take their room once the rows are there
        const int shown = table->viewport()->width();
        for (int c = 0; c < header->count(); ++c) {
            const int start = header->sectionViewportPosition(c), size = header->sectionSize(c);
            if (start >= shown) continue;  // scrolled out of sight, not cut
            const QString label = table->model()->headerData(c, Qt::Horizontal).toString();
            const int need = fm.horizontalAdvance(label);
            QVERIFY2(need <= size - 2 * margin && start + (size + need) / 2 <= shown,
                     qPrintable(QStringLiteral("%1 needs %2 from %3 in a section of %4, the grid shows %5")
                                    .arg(label).arg(need).arg(start + (size - need) / 2).arg(size).arg(shown)));
        }
    }
};

QTEST_MAIN(WinKccxTest)
#include "test_win_kccx.moc"
