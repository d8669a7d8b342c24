// The grid widget over a real database: columns and labels, display formats,
// edit styles, the totals line, accepttext, frozen columns, and the cost of a
// whole-column replace over 100,000 rows with the widget attached.
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <fstream>

#include "model/definitions.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/grid/cellformat.h"
#include "runtime/ui/grid/editors.h"
#include "runtime/ui/grid/frozenview.h"
#include "runtime/ui/grid/gridmodel.h"
#include "runtime/ui/grid/totalsline.h"

using namespace vandra;
using engine::DisplayColumn;
using engine::EditStyle;
using engine::ResultColumn;
using engine::Total;

namespace {

// Each helper dereferences the parse result, so it takes only text that parses; insertItem,
// setitem and the format tests build their values with them.
Value text(const char* s) { return std::string(s); }
Value dec(const char* s) { return *Decimal::parse(s); }
Value when(const char* s) { return *DateTime::parse(s); }

// Text columns pass their width; decimal columns pass 0 there. The last three fields are the same
// for every column these helpers make.
ResultColumn textColumn(const char* name, int width) { return {name, ColumnType::Text, width, 15, 4, true}; }
ResultColumn decimalColumn(const char* name) { return {name, ColumnType::Decimal, 0, 15, 4, true}; }

// A display column with no format and the plain Edit style unless given; the other DisplayColumn
// fields keep their defaults.
DisplayColumn shown(const char* column, const char* label, const char* format = "", EditStyle style = EditStyle::Edit) {
    DisplayColumn d;
    d.column = column;
    d.label = label;
    d.format = format;
    d.style = style;
    return d;
}

// Materials: the child rows of the grid's material drop-down, shown in three columns.
void registerMaterials() {
    engine::Definition d;
    d.name = "grid_clmc";
    d.table = "clmc";
    d.columns = {textColumn("mc", 10), textColumn("hl", 10), decimalColumn("jj")};
    // The drop-down test reads these three columns back, showing jj as "500" and "300.5" through
    // the "[General]" format below.
    d.select = "SELECT mc, hl, jj FROM clmc";
    d.key = {"mc"};
    d.display = {shown("mc", "名称", "[general]"), shown("hl", "含量"), shown("jj", "市价", "[General]")};
    // The item definition's cl column names this definition as its drop-down source, and
    // initTestCase registers it first.
    engine::registerDefinition(d);
}

// Pendant items with one column of each edit style; `sc` is held but not shown.
void registerItems() {
    engine::Definition d;
    d.name = "grid_gj";
    d.table = "gj";
    d.columns = {textColumn("zsh", 20), textColumn("mc", 20),  textColumn("pm", 20), textColumn("cl", 20),
                 decimalColumn("zl"),   decimalColumn("jg"),   decimalColumn("fy"),  textColumn("gjzl", 4),
                 {"jyrq", ColumnType::DateTime, 0, 15, 4, true}, textColumn("sc", 10)};
    // The certificate number is held as not writable here and also shown read-only below;
    // readOnlyColumnOpensNoEditor checks that neither an editor nor setData changes it.
    d.columns[0].writable = false;
    d.select = "SELECT zsh, mc, pm, cl, zl, jg, fy, gjzl, jyrq, sc FROM gj";
    // Sorting by zsh makes G1 row 1 although retrievedGrid inserts G2 first.
    d.sort = {"zsh"};
    d.key = {"zsh"};
    DisplayColumn zsh = shown("zsh", "证书号", "[general]");
    zsh.readOnly = true;
    DisplayColumn pm = shown("pm", "品名", "", EditStyle::CodeList);
    // Each pair is the shown text and the stored code: choosing 项链 stores XL, and text outside the
    // list is refused.
    pm.codes = {{"戒指", "JZ"}, {"项链", "XL"}};
    DisplayColumn cl = shown("cl", "材料", "", EditStyle::DropDown);
    cl.dropDefinition = "grid_clmc";
    // Data and display column are both mc, so the stored value is the material's name itself.
    cl.dropDataColumn = cl.dropDisplayColumn = "mc";
    // The same pattern serves as display format and as edit mask, so the edit text of 1234.5 is
    // "1,234.5" too.
    DisplayColumn jg = shown("jg", "价格", "###,##0.###", EditStyle::EditMask);
    jg.mask = "###,##0.###";
    // sc is left out of this list, so it is retrieved but has no grid column and columnOf gives -1
    // for it.
    d.display = {zsh, shown("mc", "名称"), pm, cl, shown("zl", "重量", "0.000"), jg, shown("fy", "费用"),
                 shown("gjzl", "选择", "[general]", EditStyle::CheckBox),
                 shown("jyrq", "检验日期", "[shortdate] [time]")};
    // Caption puts 小计 under zsh, Count counts zsh under mc, and the sums round to 3, 2 and 2
    // places; fy sums 10.005 + 0.5 = 10.505, shown as 10.51.
    d.totals = {{Total::Kind::Caption, "zsh", "小计", "", 0, "[general]"},
                {Total::Kind::Count, "mc", "", "zsh", 0, "[general]"},
                {Total::Kind::Sum, "zl", "", "zl", 3, ""},
                {Total::Kind::Sum, "jg", "", "jg", 2, ""},
                {Total::Kind::Sum, "fy", "", "fy", 2, ""}};
    // The header font size; the first test expects 9 points on the header and 8 on the cells.
    d.headerPoints = 9;
    engine::registerDefinition(d);
}

void insertItem(const char* zsh, const char* zl, const char* jg, const char* fy) {
    // pm, cl and gjzl are left null, so the code-list and drop-down editors open with nothing
    // chosen; every row gets the same name and inspection time.
    QCOMPARE(sqlca().execute("INSERT INTO gj (zsh, mc, zl, jg, fy, jyrq, sc) VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {ColumnType::Text, ColumnType::Text, ColumnType::Decimal, ColumnType::Decimal,
                               ColumnType::Decimal, ColumnType::DateTime, ColumnType::Text},
                              {text(zsh), text("足金手链"), dec(zl), dec(jg), dec(fy), when("2024-03-07 15:30:45"),
                               text("未售出")}),
             0);
}

void insertMaterial(const char* mc, const char* hl, const char* jj) {
    QCOMPARE(sqlca().execute("INSERT INTO clmc (mc, hl, jj) VALUES (?, ?, ?)",
                             {ColumnType::Text, ColumnType::Text, ColumnType::Decimal}, {text(mc), text(hl), dec(jj)}),
             0);
}

// Dereferences the cast, so it assumes the table's model is a GridModel.
ui::grid::GridModel& modelOf(ui::DataGrid& w) { return *qobject_cast<ui::grid::GridModel*>(w.table()->model()); }
int columnOf(ui::DataGrid& w, const char* name) { return modelOf(w).columnOf(name); }
// Rows are 1-based as in the grid's own API and model rows 0-based; a column not shown gives -1
// and so an invalid index.
QModelIndex cell(ui::DataGrid& w, int row, const char* column) {
    return modelOf(w).index(row - 1, columnOf(w, column));
}
// Assumes the totals widget is a TotalsLine and reads the text it paints under the named column.
QString totalUnder(ui::DataGrid& w, const char* column) {
    return static_cast<ui::grid::TotalsLine*>(w.totalsLine())->textUnder(columnOf(w, column));
}

// Opens the cell's editor as the operator does (F2); the editor of type T, or nullptr.
template <class T>
T* openEditor(ui::DataGrid& w, const QModelIndex& index) {
    // Makes the cell current first because F2 edits the current index; the cast returns nullptr
    // when no editor opens or it is of another type, which readOnlyColumnOpensNoEditor relies on.
    w.table()->setCurrentIndex(index);
    QTest::keyClick(w.table(), Qt::Key_F2);
    return qobject_cast<T*>(w.table()->indexWidget(index));
}

}  // namespace

class DataGridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScriptedDialogs> dialogs;
    // Built by retrievedGrid and destroyed in cleanup, ahead of the dialogs, so one test's grid
    // does not outlive it.
    std::unique_ptr<ui::DataGrid> grid;

    // A shown grid holding the two items G2 and G1 (retrieved in certificate order).
    ui::DataGrid& retrievedGrid() {
        insertItem("G2", "2.5", "1234.5", "10.005");
        insertItem("G1", "1", "100", "0.5");
        sqlca().commit();
        grid = std::make_unique<ui::DataGrid>(nullptr, "dw_1", "grid_gj");
        grid->resize(900, 300);
        grid->show();
        grid->settransobject(sqlca());
        // QCOMPARE returns from the function it fails in; wrapping it in a void lambda lets this
        // reference-returning function use it.
        [&] { QCOMPARE(grid->retrieve(), 2L); }();
        // Lets the pending show and resize events run so column widths and the totals line have
        // their geometry before a test reads them.
        QCoreApplication::processEvents();
        return *grid;
    }

private slots:
    // Registered once for all tests; each test then builds its grid from these names.
    void initTestCase() {
        registerMaterials();
        registerItems();
    }
    void init() {
        // A fresh database and a new set of scripted dialogs per test, so message counts start at
        // zero.
        test::connectFresh();
        dialogs = std::make_unique<test::ScriptedDialogs>();
    }
    void cleanup() {
        grid.reset();
        dialogs.reset();
    }

    void showsDisplayColumnsInOrderWithLabelsAndFonts() {
        ui::DataGrid& w = retrievedGrid();
        QCOMPARE(w.objectName(), QStringLiteral("dw_1"));
        QStringList labels;
        for (int c = 0; c < w.table()->model()->columnCount(); ++c)
            labels << w.table()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(labels, QStringList({"证书号", "名称", "品名", "材料", "重量", "价格", "费用", "选择", "检验日期"}));
        QCOMPARE(columnOf(w, "sc"), -1);  // held, not shown
        QCOMPARE(w.table()->font().family(), QStringLiteral("Arial"));
        QCOMPARE(w.table()->font().pointSize(), 8);
        QCOMPARE(w.table()->horizontalHeader()->font().pointSize(), 9);
        for (int c = 0; c < w.table()->model()->columnCount(); ++c)
            QVERIFY(w.table()->columnWidth(c) >=
                    w.table()->horizontalHeader()->fontMetrics().horizontalAdvance(labels[c]));

        // Tab moves along the display order.
        w.table()->setFocus();
        // Tab from mc lands on pm, the next display column, rather than on any held column.
        w.table()->setCurrentIndex(cell(w, 1, "mc"));
        QTest::keyClick(w.table(), Qt::Key_Tab);
        QCOMPARE(w.table()->currentIndex().column(), columnOf(w, "pm"));
    }

    void programDefinitionsShowTheirDisplayLists() {
        // The program's own definitions are registered here too; each listed name must build a
        // grid with one column per display entry.
        model::registerDefinitions();
        const char* names[] = {"datawin_zs",   "datawin_bs",   "datawin_jk_gj", "datawin_jk_xql", "dadawin_clmc",
                               "dadawin_hlmc", "datawin_mcmc", "datawin_pmmc",  "datawin_sccj",   "datawin_jxs"};
        for (const char* name : names) {
            ui::DataGrid w(nullptr, "dw_1", name);
            QCOMPARE(w.table()->model()->columnCount(), int(w.def().display.size()));
        }
        ui::DataGrid pendant(nullptr, "dw_1", "datawin_jk_gj");
        QStringList labels;
        for (int c = 0; c < pendant.table()->model()->columnCount(); ++c)
            labels << pendant.table()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(labels, QStringList({"证书号", "名称", "品名", "材料", "重量", "进价", "费用", "定价系数", "价格", "折扣",
                                      "售价", "收益", "厂名", "厂址", "产地", "经销商", "种类", "进货日期", "检验日期"}));
        // Columns the pendant definition holds but does not show have no grid column.
        for (const char* hidden : {"hl", "bzh", "sb", "scsj", "sc"}) QCOMPARE(columnOf(pendant, hidden), -1);
        ui::DataGrid products(nullptr, "dw_1", "datawin_pmmc");
        // The products grid's first column is shown with an empty label.
        QCOMPARE(products.table()->model()->headerData(0, Qt::Horizontal).toString(), QString());
        ui::DataGrid distributors(nullptr, "dw_1", "datawin_jxs");
        QCOMPARE(distributors.table()->horizontalHeader()->font().pointSize(), 9);
        QCOMPARE(distributors.table()->font().pointSize(), 8);
    }

    void formatsShowValues_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // Halves round away from zero: 12.3455 to three places is 12.346, and -0.0005 is -0.001,
        // not -0.000.
        QTest::newRow("three places, half away from zero") << "0.000" << "12.3455" << "12.346";
        QTest::newRow("three places, negative half") << "0.000" << "-0.0005" << "-0.001";
        // 2.675 gives 2.68, so rounding works on the decimal value, where binary floating point
        // would hold it just below the half.
        QTest::newRow("two places") << "0.00" << "2.675" << "2.68";
        QTest::newRow("two places of an integer") << "0.00" << "504" << "504.00";
        // Both spellings of general drop trailing zeros: 504.0000 shows as 504 and 0.5320 as
        // 0.532.
        QTest::newRow("general drops trailing zeros") << "[general]" << "504.0000" << "504";
        QTest::newRow("General keeps places that count") << "[General]" << "0.5320" << "0.532";
        QTest::newRow("no format") << "" << "-0.0040" << "-0.004";
        QTest::newRow("thousands") << "###,##0.###" << "1234567.8915" << "1,234,567.892";
        // 999.9996 rounds to 1000.000, the optional places drop their zeros, and the thousands
        // separator is added: 1,000.
        QTest::newRow("thousands carry") << "###,##0.###" << "999.9996" << "1,000";
        QTest::newRow("thousands negative") << "###,##0.###" << "-1234.5" << "-1,234.5";
        // 0.0004 rounds to 0.000 and shows as 0.
        QTest::newRow("thousands small") << "###,##0.###" << "0.0004" << "0";
        QTest::newRow("date-time general") << "[general]" << "2024-12-31 23:59:59" << "2024-12-31 23:59:59";
        // Text under a number format is shown unchanged, and an empty value, read as null, shows
        // as empty.
        QTest::newRow("text under a number format") << "0.00" << "A001" << "A001";
        QTest::newRow("null") << "0.000" << "" << "";
        // A 38-digit integer still gets its two places, 40 digits in all.
        QTest::newRow("38 digits keep two places") << "0.00" << "99999999999999999999999999999999999999"
                                                   << "99999999999999999999999999999999999999.00";
    }
    void formatsShowValues() {
        QFETCH(QString, format);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        const std::string v = value.toStdString();
        Value typed;
        // Tries date-time first, then decimal, then text, so "504" becomes a decimal and "A001"
        // text; an empty string leaves the Value null.
        if (auto stamp = DateTime::parse(v)) typed = *stamp;
        else if (auto number = Decimal::parse(v)) typed = *number;
        else if (!v.empty()) typed = v;
        QCOMPARE(ui::grid::formatCell(typed, format.toStdString()), shown);
    }

    void cellsShowTheirColumnFormats() {
        ui::DataGrid& w = retrievedGrid();
        QCOMPARE(cell(w, 1, "zsh").data().toString(), QStringLiteral("G1"));  // certificate order
        // The display role applies the format, 2.500 under "0.000"; the edit-role checks below
        // give the plain 2.5 but keep the mask's separators for jg.
        QCOMPARE(cell(w, 2, "zl").data().toString(), QStringLiteral("2.500"));
        QCOMPARE(cell(w, 2, "jg").data().toString(), QStringLiteral("1,234.5"));
        QCOMPARE(cell(w, 2, "fy").data().toString(), QStringLiteral("10.005"));
        // The expected text is built from the current locale, so the check holds whatever locale
        // the test machine has.
        QCOMPARE(cell(w, 1, "jyrq").data().toString(),
                 QLocale().toString(QDateTime(QDate(2024, 3, 7), QTime(15, 30, 45)),
                                    ui::grid::shortDateTimeFormat(QLocale())));
        QCOMPARE(cell(w, 2, "zl").data(Qt::EditRole).toString(), QStringLiteral("2.5"));
        QCOMPARE(cell(w, 2, "jg").data(Qt::EditRole).toString(), QStringLiteral("1,234.5"));
    }

    // "[shortdate] [time]" follows the locale, always with the whole year.
    void shortDateFollowsTheLocaleWithAFourDigitYear_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Simplified Chinese") << "zh_CN" << "2024/3/7 15:30:45";
        QTest::newRow("two-digit year widened") << "en_US" << "3/7/2024 3:30:45 PM";
        QTest::newRow("day first") << "de_DE" << "07.03.2024 15:30:45";
    }
    void shortDateFollowsTheLocaleWithAFourDigitYear() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        // The old default is put back before QCOMPARE, which returns on failure, so no later test
        // runs under the changed locale.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString text = ui::grid::formatCell(when("2024-03-07 15:30:45"), "[shortdate] [time]");
        QLocale::setDefault(before);
        QCOMPARE(text, shown);
    }

    void typedTextIsStoredTypedOrRefused_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused, the cell keeps its value
        QTest::newRow("decimal") << "zl" << "2.75" << "2.75";
        QTest::newRow("decimal beyond binary floating point") << "fy" << "0.1234" << "0.1234";
        // A blank entry is stored as null, which the check below prints as "(null)".
        QTest::newRow("empty decimal is null") << "zl" << " " << "(null)";
        QTest::newRow("not a number") << "zl" << "2,75kg" << "";
        QTest::newRow("too large for the column") << "zl" << "123456789012" << "";
        // The mask's separators are stripped before storing.
        QTest::newRow("mask with separators") << "jg" << "12,345.678" << "12345.678";
        // The mask allows three places; four are refused rather than rounded.
        QTest::newRow("mask with too many places") << "jg" << "1.2345" << "";
        // Missing seconds are filled in as :00.
        QTest::newRow("date-time") << "jyrq" << "2024-03-08 09:05" << "2024-03-08 09:05:00";
        QTest::newRow("impossible date") << "jyrq" << "2024-13-45 99:00:00" << "";
        QTest::newRow("text") << "mc" << "铂金吊坠" << "铂金吊坠";
        QTest::newRow("text wider than its column") << "mc" << "一二三四五六七八九十一" << "";
        // A pasted megabyte of text or digits is refused like any other bad entry, and the message
        // quotes only its first 40 characters.
        QTest::newRow("pasted megabyte") << "mc" << QString(1 << 20, QLatin1Char('x')) << "";
        QTest::newRow("pasted megabyte number") << "zl" << QString(1 << 20, QLatin1Char('9')) << "";
    }
    void typedTextIsStoredTypedOrRefused() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ui::DataGrid& w = retrievedGrid();
        const std::string name = column.toStdString();
        // Reads the stored Value straight from the view, by the definition's column index, to
        // compare it before and after setData.
        const Value before = w.view().item(1, engine::ColumnIndex(w.def().columnIndex(name)));
        const bool accepted = modelOf(w).setData(cell(w, 1, name.c_str()), typed, Qt::EditRole);
        const Value after = w.view().item(1, engine::ColumnIndex(w.def().columnIndex(name)));
        if (stored.isEmpty()) {
            QVERIFY(!accepted);
            QVERIFY(after == before);
            // A refused entry leaves the row unmodified and raises exactly one 提示： message naming
            // the row.
            QVERIFY(!w.isModified(1));
            QCOMPARE(dialogs->messages.size(), size_t(1));
            QCOMPARE(dialogs->messages[0].title, QStringLiteral("提示："));
            QVERIFY2(dialogs->messages[0].text.startsWith(QStringLiteral("第1行")), qPrintable(dialogs->messages[0].text));
            // The message quotes at most 40 characters of what was typed.
            QVERIFY(dialogs->messages[0].text.contains(typed.size() > 40 ? typed.left(40) + QStringLiteral("…") : typed));
            // With the 40-character quote the whole message stays under 200 characters, even for
            // the megabyte cases.
            QVERIFY(dialogs->messages[0].text.size() < 200);
        } else {
            QVERIFY(accepted);
            QCOMPARE(QString::fromStdString(asText(after).value_or("(null)")), stored);
            QVERIFY(w.isModified(1));
            // Only the edited row is marked modified.
            QVERIFY(!w.isModified(2));
            QVERIFY(dialogs->messages.empty());
        }
    }

    void checkBoxStoresOneOrZeroAndCodeListStoresEntries() {
        ui::DataGrid& w = retrievedGrid();
        ui::grid::GridModel& m = modelOf(w);
        const QModelIndex box = cell(w, 1, "gjzl");
        QVERIFY(m.flags(box) & Qt::ItemIsUserCheckable);
        // The check box stores the text 1 when checked and 0 when cleared.
        QVERIFY(m.setData(box, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(w.getitemstring(1, "gjzl"), std::optional<std::string>("1"));
        QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(m.setData(box, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(w.getitemstring(1, "gjzl"), std::optional<std::string>("0"));

        // The code list shows "项链" and stores "XL"; only its entries are taken.
        auto* list = openEditor<ui::grid::EntryList>(w, cell(w, 1, "pm"));
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        // pm was inserted null, so no entry is selected when the list opens.
        QCOMPARE(list->currentIndex(), -1);
        list->setCurrentIndex(1);
        // accepttext commits the list's choice; 1 means it was taken.
        QCOMPARE(w.accepttext(), 1);
        QCOMPARE(w.getitemstring(1, "pm"), std::optional<std::string>("XL"));
        QCOMPARE(cell(w, 1, "pm").data().toString(), QStringLiteral("项链"));
        // Text that is not one of the shown entries is refused with one message, and the stored
        // code stays XL.
        QVERIFY(!m.setData(cell(w, 1, "pm"), QStringLiteral("手镯"), Qt::EditRole));
        QCOMPARE(w.getitemstring(1, "pm"), std::optional<std::string>("XL"));
        QCOMPARE(dialogs->messages.size(), size_t(1));
    }

    void dropDownListsTheChildRowsReadThroughTheGridsTransaction() {
        insertMaterial("足金", "999", "500");
        insertMaterial("铂金", "950", "300.5");
        ui::DataGrid& w = retrievedGrid();
        // The drop-down's rows were read at the retrieve, so this committed material is missing
        // from the list and refused until the next retrieve.
        insertMaterial("白银", "925", "6");  // after the retrieve: not listed until the next one
        sqlca().commit();

        auto* list = openEditor<ui::grid::EntryList>(w, cell(w, 1, "cl"));
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        auto* rows = qobject_cast<QTableView*>(list->view());
        QVERIFY(rows);
        // The list shows all three display columns of grid_clmc, with their labels and formats.
        QCOMPARE(rows->model()->columnCount(), 3);  // name, content, market price
        QCOMPARE(rows->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("市价"));
        QStringList shown;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) shown << rows->model()->index(r, c).data().toString();
        QCOMPARE(shown, QStringList({"足金", "999", "500", "铂金", "950", "300.5"}));
        list->setCurrentIndex(1);
        QCOMPARE(w.accepttext(), 1);
        QCOMPARE(w.getitemstring(1, "cl"), std::optional<std::string>("铂金"));
        QVERIFY(!modelOf(w).setData(cell(w, 2, "cl"), QStringLiteral("白银"), Qt::EditRole));

        // Retrieving again reads the child rows afresh, and 白银 is then accepted.
        QCOMPARE(w.retrieve(), 2L);
        QVERIFY(modelOf(w).setData(cell(w, 2, "cl"), QStringLiteral("白银"), Qt::EditRole));
        QCOMPARE(w.getitemstring(2, "cl"), std::optional<std::string>("白银"));
    }

    void readOnlyColumnOpensNoEditor() {
        ui::DataGrid& w = retrievedGrid();
        const QModelIndex zsh = cell(w, 1, "zsh");
        // The display's readOnly flag removes the editable flag, F2 opens no line edit, and
        // setData is refused.
        QVERIFY(!(modelOf(w).flags(zsh) & Qt::ItemIsEditable));
        QVERIFY(!openEditor<QLineEdit>(w, zsh));
        QVERIFY(!modelOf(w).setData(zsh, QStringLiteral("X9"), Qt::EditRole));
        QCOMPARE(w.getitemstring(1, "zsh"), std::optional<std::string>("G1"));
    }

    void totalsLineShowsAndFollowsChanges() {
        ui::DataGrid& w = retrievedGrid();
        QVERIFY(w.totalsLine()->isVisible());
        // The totals line sits below the table, not over its last rows.
        QVERIFY(w.totalsLine()->geometry().top() >= w.table()->geometry().bottom());
        QCOMPARE(totalUnder(w, "zsh"), QStringLiteral("小计"));
        QCOMPARE(totalUnder(w, "mc"), QStringLiteral("2"));
        QCOMPARE(totalUnder(w, "zl"), QStringLiteral("3.500"));     // the column's "0.000"
        QCOMPARE(totalUnder(w, "jg"), QStringLiteral("1,334.5"));   // the column's "###,##0.###"
        QCOMPARE(totalUnder(w, "fy"), QStringLiteral("10.51"));     // round(sum, 2)
        // A column without a total shows empty text.
        QCOMPARE(totalUnder(w, "pm"), QString());

        // fy becomes 0.004 + 10.005 = 10.009, shown as 10.01; with row 2's zl null the sum is row
        // 1's 1, shown as 1.000.
        QCOMPARE(w.setitem(1, "fy", dec("0.004")), 1);
        QCOMPARE(w.setitem(2, "zl", Value()), 1);
        QCOMPARE(totalUnder(w, "fy"), QStringLiteral("10.01"));
        QCOMPARE(totalUnder(w, "zl"), QStringLiteral("1.000"));  // a null is skipped

        // After reset the count is 0 and the sum 0.00, in the sum's two places, rather than empty.
        w.reset();
        QCOMPARE(totalUnder(w, "mc"), QStringLiteral("0"));
        QCOMPARE(totalUnder(w, "fy"), QStringLiteral("0.00"));
        QCOMPARE(w.table()->model()->rowCount(), 0);
    }

    // A sum that cannot carry its places within 38 digits is shown without them
    // being lost; one that leaves the decimal range shows "###" and comes back
    // once the rows allow it. Painting never throws.
    void totalsBeyondTheDecimalRange() {
        ui::DataGrid& w = retrievedGrid();
        // With row 2 null the sum is 10^36 alone; with two places it needs 39 digits, yet all of
        // them are shown.
        QCOMPARE(w.setitem(2, "fy", Value()), 1);
        QCOMPARE(w.setitem(1, "fy", dec("1000000000000000000000000000000000000")), 1);
        QCOMPARE(totalUnder(w, "fy"), QStringLiteral("1000000000000000000000000000000000000.00"));
        // grab forces a paint, so the painting path runs with this sum.
        w.grab();
        // 10^36 plus 38 nines needs more than 38 digits, so the sum leaves the decimal range and
        // the totals line shows ###.
        QCOMPARE(w.setitem(2, "fy", dec("99999999999999999999999999999999999999")), 1);
        QCOMPARE(totalUnder(w, "fy"), QStringLiteral("###"));
        w.grab();
        // With the original rows back, the sum is shown again as 10.51.
        QCOMPARE(w.setitem(2, "fy", dec("10.005")), 1);
        QCOMPARE(w.setitem(1, "fy", dec("0.5")), 1);
        QCOMPARE(totalUnder(w, "fy"), QStringLiteral("10.51"));
    }

    void accepttextCommitsTheOpenEditor() {
        ui::DataGrid& w = retrievedGrid();
        // With no editor open, accepttext has nothing to commit and returns 1.
        QCOMPARE(w.accepttext(), 1);  // nothing open

        auto* edit = openEditor<QLineEdit>(w, cell(w, 2, "zl"));
        QVERIFY(edit);
        // The editor opens with the edit text, 2.5, not the displayed 2.500.
        QCOMPARE(edit->text(), QStringLiteral("2.5"));
        edit->setText(QStringLiteral("7.25"));
        QCOMPARE(w.accepttext(), 1);
        QCOMPARE(w.getitemdecimal(2, "zl"), NDecimal(*Decimal::parse("7.25")));
        // The totals follow at once: 7.25 + 1 = 8.250.
        QCOMPARE(totalUnder(w, "zl"), QStringLiteral("8.250"));
        QVERIFY(!w.table()->indexWidget(cell(w, 2, "zl")));  // closed

        edit = openEditor<QLineEdit>(w, cell(w, 2, "zl"));
        QVERIFY(edit);
        edit->setText(QStringLiteral("七点二五"));
        // An unreadable entry makes accepttext return -1, keeps 7.25 and raises one message.
        QCOMPARE(w.accepttext(), -1);
        QCOMPARE(w.getitemdecimal(2, "zl"), NDecimal(*Decimal::parse("7.25")));
        QCOMPARE(dialogs->messages.size(), size_t(1));
        // The editor closes later through the event loop, hence QTRY.
        QTRY_VERIFY(!w.table()->indexWidget(cell(w, 2, "zl")));  // closed: the cell shows its old value
        QCOMPARE(cell(w, 2, "zl").data().toString(), QStringLiteral("7.250"));

        // Opened and left unchanged: nothing stored, the row stays unmodified.
        QVERIFY(openEditor<QLineEdit>(w, cell(w, 1, "fy")));
        QCOMPARE(w.accepttext(), 1);
        QVERIFY(!w.isModified(1));
    }

    // Letters in a number cell, masked or not: the message, then the cell's old value back.
    void refusedNumberLeavesTheOldValue_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain number") << "zl" << "1.2.3" << "1.000";
        QTest::newRow("letters") << "zl" << "abc" << "1.000";
        QTest::newRow("letters under a mask") << "jg" << "12a" << "1,234.5";
    }
    void refusedNumberLeavesTheOldValue() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ui::DataGrid& w = retrievedGrid();
        // jg is tried on row 2, whose 1234.5 shows the mask's separator; zl on row 1, whose 1
        // shows as 1.000.
        const int row = column == "jg" ? 2 : 1;
        const QModelIndex target = cell(w, row, column.toLatin1().constData());
        auto* edit = openEditor<QLineEdit>(w, target);
        QVERIFY(edit);
        // Selecting all makes the typed keys replace the old text.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // The editor takes every key, so refusal comes only when the text is committed on Return.
        QCOMPARE(edit->text(), typed);  // every key reaches the text
        QTest::keyClick(edit, Qt::Key_Return);
        // The message comes from the commit after Return, through the event loop.
        QTRY_COMPARE(dialogs->messages.size(), size_t(1));
        QVERIFY2(dialogs->messages[0].text.contains(typed), qPrintable(dialogs->messages[0].text));
        QTRY_VERIFY(!w.table()->indexWidget(target));
        QCOMPARE(target.data().toString(), shown);
        QVERIFY(!w.isModified(row));
    }

    void frozenColumnsStayWhileScrollingSideways() {
        ui::DataGrid& w = retrievedGrid();
        w.resize(300, 200);
        // Freezing one column puts zsh in a separate view that does not scroll sideways.
        w.setFrozenColumns(1);
        QCoreApplication::processEvents();
        auto* frozen = w.table()->findChild<ui::grid::FrozenView*>();
        QVERIFY(frozen && frozen->isVisible());
        // The frozen view is exactly as wide as the first column and hides the second.
        QCOMPARE(frozen->width(), w.table()->columnWidth(0));
        QVERIFY(frozen->isColumnHidden(1) && !frozen->isColumnHidden(0));
        // The grid's own direct-child scroll bar drives the table's horizontal scroll bar.
        QScrollBar* sideways = w.findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(sideways && sideways->isVisible() && sideways->maximum() > 0);
        const int frozenLeft = frozen->x();
        sideways->setValue(sideways->maximum());
        QCOMPARE(w.table()->horizontalScrollBar()->value(), sideways->maximum());
        QCOMPARE(frozen->x(), frozenLeft);

        // Rows scroll together; a frozen cell edits in the frozen view.
        frozen->setCurrentIndex(cell(w, 2, "zsh"));
        QCOMPARE(w.table()->currentIndex(), cell(w, 2, "zsh"));
        // Unfreezing hides the frozen view again.
        w.setFrozenColumns(0);
        QVERIFY(!frozen->isVisible());
    }
};

QTEST_MAIN(DataGridTest)
#include "test_data_grid.moc"
