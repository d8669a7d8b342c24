/*
 * Builds the windows that scene tests and the screenshot program open. Each entry of scenes()
 * pairs a window's control name with a function that seeds the database, opens the window and
 * works its controls as a clerk would, then returns it. Rows go in through insert and seedItems on
 * sqlca, code tables through loadExampleCodeTables, and file choices through the ScriptedDialogs
 * the fixture owns. SceneFixture::start must run before open, because open passes each scene the
 * dialogs that start creates; finish closes every top-level window and then drops the dialogs.
 */
#include "tests/support/scenes.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "controls/uo_comctl_datetime.h"
#include "tests/support/files.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_bsjs.h"
#include "stock/tag_settings.h"
#include "stock/tag_windows.h"
#include "stock/win_dmb.h"
#include "stock/win_kccx.h"
#include "app/win_main.h"
#include "stock/win_pd.h"
#include "reception/win_zsjs.h"

namespace vandra::test {
namespace {

// Value builders for the row literals; number and stamp dereference the parse result, so every
// literal passed to them must parse.
Value text(const char* s) { return Value(std::string(s)); }
Value number(const char* s) { return Value(*Decimal::parse(s)); }
Value stamp(const char* s) { return Value(*DateTime::parse(s)); }

using Row = Cells;

// Empty on success; otherwise the table name, a colon and the driver's text, which the callers
// turn into an exception.
QString insert(const std::string& table, const Row& row) {
    std::string error;
    return insertRow(sqlca(), table, row, &error) ? QString() : QString::fromStdString(table + ": " + error);
}

// Items as the reception and a first supplement left them: the longest maker,
// address and distributor of the code tables, prices up to the largest the
// columns hold, so that the price sums no longer fit their cells.
void seedItems(const std::string& table) {
    // The two tables differ in the column that holds the name (mc or bsmc) and in the extra
    // columns appended below; the other cells are the same for both.
    const bool pendant = table == "gj";
    for (int i = 1; i <= 12; ++i) {
        // Rows 5 and 10 carry the largest values, so sums over all twelve rows no longer fit their
        // cells.
        const bool huge = i % 5 == 0;
        char zsh[24], jyrq[24];
        // For i = 7 in the gj table this gives GJ24050607; the %02d keeps every number the same
        // width.
        std::snprintf(zsh, sizeof zsh, "%s240506%02d", pendant ? "GJ" : "XQ", i);
        // The day cycles through 06 to 08 by i % 3 and the minute runs from 11 to 22, so i = 1
        // gives 2024-05-07 09:11:00.
        std::snprintf(jyrq, sizeof jyrq, "2024-05-%02d 09:%02d:00", 6 + i % 3, 10 + i);
        Row row{{"zsh", text(zsh)},
                {pendant ? "mc" : "bsmc", text(pendant ? "钻石吊坠" : "天然钻石")},
                {"pm", text("吊坠")},
                {"cl", text("铂金900")},
                {"jj", number(huge ? "99999999999.99" : "338.50")},
                {"zl", number("12.345")},
                {"fy", number("120.00")},
                {"xs", number("1.85")},
                {"jg", number(huge ? "99999999999.99" : "7952.58")},
                {"zk", number("0.95")},
                {"sj", number(huge ? "94999999999.99" : "7554.95")},
                {"sy", number(huge ? "-5000000000.00" : "3256.33")},
                {"cm", text("深圳金辉珠宝首饰有限公司")},
                {"cz", text("广州市番禺区沙头街银平路6号")},
                {"cd", text("广州")},
                {"jxs", text("北京华辰珠宝贸易公司")},
                {"jhsj", stamp("2024-04-28 23:58:58")},
                {"jyrq", stamp(jyrq)},
                {"sc", text("未售出")}};
        if (pendant) {
            row.push_back({"gjzl", text("足金")});
        } else {
            row.insert(row.end(), {{"mc", text("18K白金")}, {"hl", text("Pt900")}, {"qkh", text("12#")},
                                   {"jd", text("VVS2")}, {"shj", number("2800.00")}, {"shz", number("0.532")}});
        }
        // The first failing insert stops seeding with an exception before the commit below, so the
        // rows inserted before it stay uncommitted.
        if (const QString failed = insert(table, row); !failed.isEmpty()) throw std::runtime_error(failed.toStdString());
    }
    // A single commit covers all twelve rows.
    sqlca().commit();
}

// Chooses the entry whose text is widest, as the operator choosing the longest maker would.
void chooseWidest(QComboBox* list) {
    const QFontMetrics fm(list->font());
    // On an empty list best stays -1, and setCurrentIndex(-1) leaves the box with nothing
    // selected; on a tie the first entry wins, because only a strictly wider text replaces it.
    int widest = -1, best = -1;
    for (int i = 0; i < list->count(); ++i)
        if (const int w = fm.horizontalAdvance(list->itemText(i)); w > widest) widest = w, best = i;
    list->setCurrentIndex(best);
}

template <class W>
QWidget* openSupplement(ScriptedDialogs&) {
    // Code tables and seeded items are in place before the window is created and opened.
    if (const QString failed = loadExampleCodeTables(); !failed.isEmpty()) throw std::runtime_error(failed.toStdString());
    // The window type picks the table: win_bcsj_gj is seeded into gj, and any other type into xql.
    seedItems(std::is_same_v<W, win_bcsj_gj> ? "gj" : "xql");
    auto* w = new W;
    w->openWindow();
    // Only direct children are searched, so combo boxes nested inside other widgets keep their own
    // selection.
    for (QComboBox* list : w->template findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly))
        chooseWidest(list);
    const std::pair<const char*, const char*> typed[] = {
        {"sle_fy", "120.00"}, {"sle_zk", "0.95"}, {"sle_xs", "1.85"}, {"sle_jj", "452.00"}};
    for (const auto& [name, value] : typed)
        if (auto* entry = child<QLineEdit>(w, name)) entry->setText(QString::fromUtf8(value));
    // The widest dates: two-digit months and days.
    child<uo_comctl_datetime>(w, "uo_1")->of_setdate(textToDate("2024-05-06"));
    child<uo_comctl_datetime>(w, "uo_2")->of_setdate(textToDate("2026-12-12"));
    child<uo_comctl_datetime>(w, "uo_jhsj")->of_setdate(textToDate("2026-12-28"));
    // cb_1 is clicked last, after every list, field and date has been set.
    child<QPushButton>(w, "cb_1")->click();
    return w;
}

template <class W>
QWidget* openReception(ScriptedDialogs& dialogs, const char* file) {
    auto* w = new W;
    w->openWindow();
    // The file is handed to the scripted dialogs before the click, so it is ready for the file
    // choice that cb_1 raises.
    dialogs.chooseFile(examplePath(file));
    child<QPushButton>(w, "cb_1")->click();
    return w;
}

// The makers' table, whose names and addresses are the longest.
QWidget* openCodeTables(ScriptedDialogs&) {
    if (const QString failed = loadExampleCodeTables(); !failed.isEmpty()) throw std::runtime_error(failed.toStdString());
    auto* w = new win_dmb;
    w->openWindow();
    child<QComboBox>(w, "tableList")->setCurrentIndex(4);
    return w;
}

// Both item tables searched by the widest dates and a sale state.
QWidget* openStockSearch(ScriptedDialogs&) {
    seedItems("gj");
    seedItems("xql");
    auto* w = new win_kccx;
    w->openWindow();
    setDateBound(w, "fromDate", QStringLiteral("2024-05-06"));
    setDateBound(w, "toDate", QStringLiteral("2026-12-12"));
    // Dates and lists are set before the search is clicked, so the search runs with them.
    for (QComboBox* list : w->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)) chooseWidest(list);
    child<QPushButton>(w, "searchButton")->click();
    // The number the next scan would search by, shown in its field.
    child<QLineEdit>(w, "numberField")->setText(QStringLiteral("GJ24050612"));
    return w;
}

QWidget* openMain(ScriptedDialogs&) {
    auto* w = new win_main;
    w->openWindow();
    return w;
}

// A stock-take closed with items missing: scans of every kind, the longest numbers.
QWidget* openStocktake(ScriptedDialogs&) {
    seedItems("gj");
    seedItems("xql");
    auto* w = new win_pd;
    w->openWindow();
    auto* field = child<QLineEdit>(w, "scanField");
    // GJ24050601 is scanned twice, and the 20-character number matches no seeded item, since every
    // seeded number has ten characters; items never scanned stay missing when the count ends.
    for (const char* zsh : {"GJ24050601", "GJ24050602", "XQ24050603", "GJ24050601", "NGTC2024050612345678",
                            "XQ24050604", "XQ24050605"}) {
        field->setText(QString::fromLatin1(zsh));
        // Emits the field's returnPressed signal as pressing Enter would, so each scan is handled
        // before the next text replaces it.
        QMetaObject::invokeMethod(field, "returnPressed");
    }
    child<QPushButton>(w, "endCountButton")->click();  // the scripted question answers 是
    return w;
}

QWidget* openTagPrint(ScriptedDialogs&) {
    auto* w = new win_bq;
    w->openWindow();
    child<QComboBox>(w, "tableList")->setCurrentIndex(1);
    child<uo_comctl_datetime>(w, "fromDate")->of_setdate(textToDate("2024-05-06"));
    child<uo_comctl_datetime>(w, "toDate")->of_setdate(textToDate("2026-12-28"));
    return w;
}

QWidget* openTagSettings(ScriptedDialogs&) {
    stock::TagSettings s;
    s.widthMm = *Decimal::parse("72.5");
    s.heightMm = *Decimal::parse("12.5");
    s.shopName = QStringLiteral("深圳金辉珠宝首饰有限公司水贝东晓路分店");  // the longest: 20 characters
    // The settings are saved under a claim of the shared connection before the window opens; a
    // refused claim or a failed save throws.
    if (!test::underClaim([&](ConnectionClaim& c) { return stock::saveTagSettings(c, s); }).ok()) throw std::runtime_error("tag settings not saved");
    auto* w = new win_bqsz;
    w->openWindow();
    child<QPushButton>(w, "saveButton")->click();  // shows the status line
    return w;
}

}  // namespace

QString examplePath(const char* name) {
    // VANDRA_SOURCE_DIR is joined to the literal at compile time, and name is appended as given.
    return QStringLiteral(VANDRA_SOURCE_DIR "/examples/") + name;
}

QString loadExampleCodeTables() {
    // Statements run in order; the first one that returns nonzero is reported with the driver's
    // text, and everything before it is rolled back.
    for (const auto& statement : statementsOf(examplePath("code_tables.sql")))
        if (sqlca().execute(statement) != 0) {
            const QString why = QString::fromStdString(statement + ": " + sqlca().sqlerrtext());
            sqlca().rollback();
            return why;
        }
    // The commit happens only when every statement succeeded, and an empty string signals that
    // success.
    sqlca().commit();
    return {};
}

const std::vector<Scene>& scenes() {
    // Built once, on the first call. SceneFixture::open takes a position in this list, and the
    // order matches the one listed in the header; only the last two entries set hasGrid to false.
    static const std::vector<Scene> all = {
        {"win_main", &openMain},
        {"win_zsjs", [](ScriptedDialogs& d) { return openReception<win_zsjs>(d, "diamonds.txt"); }},
        {"win_bsjs", [](ScriptedDialogs& d) { return openReception<win_bsjs>(d, "gemstones.txt"); }},
        {"win_bcsj_gj", &openSupplement<win_bcsj_gj>},
        {"win_bcsj_xql", &openSupplement<win_bcsj_xql>},
        {"win_dmb", &openCodeTables},
        {"win_kccx", &openStockSearch},
        {"win_pd", &openStocktake},
        {"win_bq", &openTagPrint, false},
        {"win_bqsz", &openTagSettings, false},
    };
    return all;
}

void SceneFixture::start() {
    // A new empty database and a connected sqlca come first, then the dialogs, which open needs.
    connectFresh();
    dialogs = std::make_unique<ScriptedDialogs>();
}

void SceneFixture::finish() {
    // Closes every top-level window, not only those of the scene, then runs pending events so the
    // closes are handled before the dialogs are destroyed.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::processEvents();
    dialogs.reset();
}

// scene is a position in scenes(), not a name; the scene receives the fixture's dialogs, so start
// must have run first.
QWidget* SceneFixture::open(int scene) { return scenes()[size_t(scene)].open(*dialogs); }

}  // namespace vandra::test
