// Exporting a grid through its context-menu action, as the operator does: a
// workbook read back by an independent reader (openpyxl under the system's
// Python) with every value and type checked, a CSV file read back byte for
// byte (byte-order mark, RFC 4180 quoting, UTF-8, no formulas), the folder
// remembered, and failed writes that are told and leave no file behind.
// Every window's grid offers the same action.
#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/scenes.h"
#include "tests/gui/test_supplement_support.h"
#include "runtime/ui/grid_export.h"
#include "supplement/win_bcsj_gj.h"

using namespace vandra;
using namespace vandra::test;

namespace {

// Prints the sheet as JSON: per row, per cell [type, value, number format];
// type "n" number, "s" text, "d" date-time (value ISO), null for an empty cell.
const char* kReader = R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
rows = []
for row in ws.iter_rows():
    out = []
    for c in row:
        v = c.value
        if v is None: out.append(None)
        elif isinstance(v, datetime.datetime): out.append(["d", v.isoformat(sep=" "), c.number_format])
        elif isinstance(v, bool): out.append(["b", v, c.number_format])
        elif isinstance(v, (int, float)): out.append(["n", repr(float(v)), c.number_format])
        else: out.append(["s", v, c.number_format, c.data_type])
    rows.append(out)
print(json.dumps({"title": ws.title, "rows": rows}, ensure_ascii=False))
)";

QJsonObject readWorkbook(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {{"error", QString::fromUtf8(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

Cells item(const char* zsh, const char* jyrq, Cells more) {
    Cells cells{{"zsh", str(zsh)}, {"jyrq", when(jyrq)}, {"sc", str("未售出")}};
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// Two pendants with what a file must carry right: a comma and quotes in a
// name, numbers of several scales and a negative one, texts a spreadsheet
// would take for formulas, a text that is a negative number, two dates.
QString seedPendants() {
    return seed("gj", {item("A001", "2024-03-01 08:00:00",
                            {{"mc", str("翡翠,\"福\"吊坠")}, {"zl", dec("1.2345")}, {"jj", dec("1234.5678")},
                             {"fy", dec("-5")}, {"jg", dec("12345.67")}, {"cm", str("=HYPERLINK(1)")},
                             {"jhsj", when("2024-02-01 10:20:30")}}),
                       item("A002", "2024-03-01 09:00:00",
                            {{"mc", str("玉坠")}, {"zl", dec("0.5")}, {"jj", dec("100")}, {"fy", dec("2.5")},
                             {"cm", str("-2+3")}, {"cz", str("-12.5")}, {"cd", str("@SUM(A1)")}})});
}

QJsonArray cell(const char* type, const QString& value, const char* format) {
    return {QString::fromLatin1(type), value, QString::fromLatin1(format)};
}

}  // namespace

class GridExportTest : public QObject, SupplementFixture<win_bcsj_gj> {
    Q_OBJECT

    QTemporaryDir folder, settings;

    QString exportTo(const QString& name) {
        const QString path = folder.filePath(name);
        dialogs->chooseSavePath(path);
        dw()->findChild<QAction*>(QStringLiteral("act_export"))->trigger();
        return path;
    }
    void openWithPendants() {
        QCOMPARE(seedPendants(), QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(dw()->rowcount(), 2L);
    }

private slots:
    // The remembered folder goes to settings of the test's own, not the user's.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit()); }
    void init() { start(); }
    void cleanup() { finish(); }

    void workbookReadBackHoldsEveryValueWithItsType() {
        openWithPendants();
        const QString path = exportTo(QStringLiteral("挂件.xlsx"));
        QVERIFY2(dialogs->messages.empty(), qPrintable(dialogs->messages.empty() ? "" : dialogs->messages[0].text));
        QCOMPARE(dialogs->lastSaveFilters.size(), 2);
        QVERIFY2(w->statusText().startsWith(QStringLiteral("已导出2行到“挂件.xlsx”，")), qPrintable(w->statusText()));
        const QJsonObject book = readWorkbook(path);
        QVERIFY2(!book.contains("error"), qPrintable(book["error"].toString()));
        QCOMPARE(book["title"].toString(), QStringLiteral("补充挂件类窗口"));
        const QJsonArray rows = book["rows"].toArray();
        QCOMPARE(rows.size(), 4);  // header, two items, totals

        QStringList header;
        for (const auto& c : rows[0].toArray()) header << c.toArray()[1].toString();
        QCOMPARE(header, QStringList({"证书号", "名称", "品名", "材料", "重量", "进价", "费用", "定价系数", "价格", "折扣",
                                      "售价", "收益", "厂名", "厂址", "产地", "经销商", "种类", "进货日期", "检验日期"}));

        const QJsonArray a001 = rows[1].toArray(), a002 = rows[2].toArray(), totals = rows[3].toArray();
        const struct {
            QJsonArray row;
            int column;
            QJsonValue expected;
        } cells[] = {
            {a001, 0, QJsonArray({"s", "A001", "General", "s"})},
            {a001, 1, QJsonArray({"s", "翡翠,\"福\"吊坠", "General", "s"})},
            {a001, 2, QJsonValue()},
            {a001, 4, cell("n", "1.235", "0.000")},  // as the grid shows it: three places
            {a001, 5, cell("n", "1234.5678", "General")},
            {a001, 6, cell("n", "-5.0", "General")},
            {a001, 8, cell("n", "12345.67", "0.00")},
            {a001, 12, QJsonArray({"s", "=HYPERLINK(1)", "General", "s"})},  // a text, never a formula
            {a001, 17, cell("d", "2024-02-01 10:20:30", "yyyy-mm-dd hh:mm:ss")},
            {a001, 18, cell("d", "2024-03-01 08:00:00", "yyyy/m/d h:mm:ss")},
            {a002, 1, QJsonArray({"s", "玉坠", "General", "s"})},
            {a002, 4, cell("n", "0.5", "0.000")},
            {a002, 13, QJsonArray({"s", "-12.5", "General", "s"})},
            {a002, 17, QJsonValue()},
            {totals, 0, QJsonArray({"s", "小计", "General", "s"})},
            {totals, 1, cell("n", "2.0", "0")},
            {totals, 4, cell("n", "1.735", "0.000")},
            {totals, 5, cell("n", "1334.57", "0.00")},
            {totals, 6, cell("n", "-2.5", "0.00")},
            {totals, 8, cell("n", "12345.67", "0.00")},
            {totals, 10, cell("n", "0.0", "0.00")},
            {totals, 2, QJsonValue()},
        };
        for (const auto& c : cells) {
            const QJsonValue got = c.column < c.row.size() ? c.row[c.column] : QJsonValue();
            QVERIFY2(got == c.expected, qPrintable(QString::number(c.column) + ": " +
                                                   QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact)));
        }
    }

    void csvReadBackIsUtf8WithQuotingAndNoFormulas() {
        openWithPendants();
        const QString path = exportTo(QStringLiteral("挂件.csv"));
        QVERIFY(dialogs->messages.empty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5);  // header, two items, totals, and the end of the last line
        QCOMPARE(lines[0], QStringLiteral("证书号,名称,品名,材料,重量,进价,费用,定价系数,价格,折扣,售价,收益,厂名,厂址,产地,"
                                          "经销商,种类,进货日期,检验日期"));
        QCOMPARE(lines[1], QStringLiteral("A001,\"翡翠,\"\"福\"\"吊坠\",,,1.235,1234.5678,-5,,12345.67,,,,'=HYPERLINK(1),"
                                          ",,,,2024-02-01 10:20:30,2024-03-01 08:00:00"));
        // A text starting like a formula gets an apostrophe; a number, negative or not, stays a number.
        QCOMPARE(lines[2], QStringLiteral("A002,玉坠,,,0.500,100,2.5,,,,,,'-2+3,-12.5,'@SUM(A1),,,,2024-03-01 09:00:00"));
        QCOMPARE(lines[3], QStringLiteral("小计,2,,,1.735,1334.57,-2.50,,12345.67,,0.00,0.00,,,,,,,"));
        QCOMPARE(lines[4], QString());

        // An independent reader sees the same fields.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv,sys,json;print(json.dumps(list(csv.reader(open(sys.argv[1],"
                                     "encoding='utf-8-sig',newline=''))),ensure_ascii=False))"),
                      path});
        QVERIFY(python.waitForFinished(60000));
        const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("翡翠,\"福\"吊坠"));
        QCOMPARE(rows[2].toArray()[6].toString(), QStringLiteral("2.5"));
    }

    void folderIsRememberedAndFailuresLeaveNoFile() {
        openWithPendants();
        exportTo(QStringLiteral("first.xlsx"));
        QCOMPARE(ui::lastExportFolder(), folder.path());
        dw()->findChild<QAction*>(QStringLiteral("act_export"))->trigger();  // cancelled: nothing queued
        QVERIFY(dialogs->lastSuggestedPath.startsWith(folder.path() + QStringLiteral("/补充挂件类窗口")));
        QVERIFY(dialogs->lastSuggestedPath.endsWith(QStringLiteral(".xlsx")));

        // A folder that does not exist, and a name taken by a folder: told, nothing written.
        const QStringList before =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken.csv")));
        for (const QString& target : {QStringLiteral("missing/out.xlsx"), QStringLiteral("missing/out.csv"),
                                      QStringLiteral("taken.csv")}) {
            dialogs->messages.clear();
            exportTo(target);
            QCOMPARE(int(dialogs->messages.size()), 1);
            QVERIFY2(dialogs->messages[0].text.startsWith(QStringLiteral("导出失败，没有写入文件")),
                     qPrintable(dialogs->messages[0].text));
            QVERIFY(!w->statusText().contains(QFileInfo(target).fileName()));  // never acknowledged as written
        }
        QStringList expected = before + QStringList({"taken.csv"});
        expected.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 expected);
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("taken.csv"))).isDir());
    }

    void everyGridOffersTheExport() {
        dialogs.reset();  // each scene brings its own
        for (int i = 1; i < int(test::scenes().size()); ++i) {
            if (!test::scenes()[size_t(i)].hasGrid) continue;
            SceneFixture scenes;
            scenes.start();
            QWidget* window = scenes.open(i);
            const bool offered = window->findChild<ui::DataGrid*>()->findChild<QAction*>(QStringLiteral("act_export"));
            scenes.finish();
            QVERIFY2(offered, test::scenes()[size_t(i)].name);
        }
    }
};

QTEST_MAIN(GridExportTest)
#include "test_grid_export.moc"
