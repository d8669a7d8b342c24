// The diamond reception window: its controls, the import of a certificate
// file into the grid, and the save of every row as a new, unsold item.
#include <QProgressDialog>
#include <QStandardPaths>
#include <QtTest>

#include "tests/support/files.h"
#include "tests/support/gui.h"
#include "tests/gui/test_reception_support.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/units.h"
#include "reception/win_zsjs.h"

using namespace vandra;

namespace {

// One line of a diamond file: 18 fields, category last.
std::string diamond(const std::string& zsh, const std::string& jdjg, const std::string& zl, const std::string& syh,
                    const std::string& jyrq = "2024-05-06 10:30:00", const std::string& dy = "1") {
    // The window reads columns by position: dy first, zsh second, jdjg third, zl fourth, jyrq
    // fifteenth and syh eighteenth. The eleventh field is "Q" followed by the number, so each
    // certificate also gets its own value there.
    const std::vector<std::string> fields = {dy, zsh, jdjg, zl, "圆形", "H", "VS1", "57%", "43%", "", "Q" + zsh,
                                             "", "王明", "李华", jyrq, "良好", "D:/相片", syh};
    std::string line;
    // A tab goes between fields and none at either end, so the fields a, b, c become "a\tb\tc".
    // Empty middle fields still keep their place.
    for (const auto& f : fields) line += (line.empty() ? "" : "\t") + f;
    return line;
}

// Flattens the recorded messages for comparison. A message titled "提示：" adds only its text. Any
// other title first adds a line "（标题：…）", so a message with the title X and text y gives two
// entries. A one-entry expectation therefore also proves that the title was "提示：".
QStringList texts(const std::vector<test::Message>& messages) {
    QStringList out;
    for (const auto& m : messages) {
        if (m.title != QStringLiteral("提示：")) out << QStringLiteral("（标题：%1）").arg(m.title);
        out << m.text;
    }
    return out;
}

}  // namespace

// Every test gets a fresh database connection, a fresh dialog script and a newly opened window
// from init(). The tests read back what the window asked of its dialogs and which messages it
// showed.
class WinZsjsTest : public QObject {
    Q_OBJECT

    win_zsjs* w = nullptr;
    // The window's file dialog and message boxes are answered from this script. The tests then
    // read lastTitle, lastExtension, lastFilter, lastFolder and messages.
    std::unique_ptr<test::ScriptedDialogs> dialogs;

    void click(const char* name) { test::click(w, name); }
    ui::DataGrid* grid() { return test::child<ui::DataGrid>(w, "dw_1"); }

    // Chooses the file in the next dialog and presses 数据接收.
    void receive(const QString& path) {
        // The answer has to be queued before the click, because pressing cb_1 opens the dialog at
        // once. An empty path acts as a cancelled dialog.
        dialogs->chooseFile(path);
        click("cb_1");
    }
    // Presses 数据存盘 and returns the messages it showed.
    QStringList save() {
        // Clearing first keeps messages from earlier imports or saves out of the result, so it
        // holds only what this one press showed.
        dialogs->messages.clear();
        click("cb_2");
        return texts(dialogs->messages);
    }

private slots:
    // Qt's test mode sends standard locations, such as settings that remember a folder, to
    // test-only places instead of the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The connection and the script exist before the window is built and opened.
    void init() {
        test::connectFresh();
        dialogs = std::make_unique<test::ScriptedDialogs>();
        w = new win_zsjs;
        w->openWindow();
    }

    // A test that closes the window itself sets w to null, so this close is skipped. The script is
    // destroyed last, after pending events have run.
    void cleanup() {
        if (w) w->close();
        QCoreApplication::processEvents();
        dialogs.reset();
    }

    void controlsHaveTheirCaptionsAndPlaces() {
        QCOMPARE(w->windowTitle(), QStringLiteral("钻石接收窗口"));
        struct Expect { const char* name; const char* text; int x, y, w, h; };
        // Sizes and places are in layout units, converted by unitsToPixelsX/Y. The three buttons
        // are each 402 wide, starting at x 32, 434 and 837. 32 + 402 = 434 makes the first two
        // adjoin, and 434 + 402 = 836 leaves one unit before the third.
        const Expect buttons[] = {{"cb_3", "退   出", 837, 16, 402, 104},
                                  {"cb_2", "数据存盘", 434, 16, 402, 104},
                                  {"cb_1", "数据接收", 32, 16, 402, 104}};
        for (const auto& b : buttons) {
            auto* button = test::child<QPushButton>(w, b.name);
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), QString::fromUtf8(b.text));
            QCOMPARE(button->geometry(), QRect(ui::unitsToPixelsX(b.x), ui::unitsToPixelsY(b.y),
                                               ui::unitsToPixelsX(b.w), ui::unitsToPixelsY(b.h)));
            QCOMPARE(button->font().family(), QStringLiteral("Arial"));
            QCOMPARE(button->font().pointSize(), 10);
        }
        QVERIFY(grid());
        QCOMPARE(grid()->def().name, std::string("datawin_zs"));
        // Only the grid's top-left corner is pinned; its size is not checked.
        QCOMPARE(grid()->geometry().topLeft(), QPoint(ui::unitsToPixelsX(23), ui::unitsToPixelsY(156)));
    }

    void importAsksForATextFileAndAppendsItsRecords() {
        const QString path = test::writeCertificateFile(
            "import", "zs.txt", {diamond("Z001", "天然钻石", "0.532", "镶嵌"), diamond("Z002", "天然钻石", "1.01", "挂件")});
        receive(path);
        QCOMPARE(dialogs->lastTitle, QStringLiteral("选择宝石数据文件："));
        QCOMPARE(dialogs->lastExtension, QStringLiteral("txt"));
        QCOMPARE(dialogs->lastFilter, QStringLiteral("接收的文件类型是(*.txt),*.txt"));
        // Rows are numbered from 1. getitemstring returns an optional, hence value_or.
        QCOMPARE(grid()->rowcount(), 2L);
        QCOMPARE(grid()->getitemstring(1, "jdjg").value_or(""), std::string("天然钻石"));
        QCOMPARE(grid()->getitemstring(2, "syh").value_or(""), std::string("挂件"));
        QVERIFY(dialogs->messages.empty());

        // A second import adds a second set of rows, and the dialog opens where the last file was.
        receive(path);
        QCOMPARE(grid()->rowcount(), 4L);
        // Both sides are made canonical so that different spellings of one folder compare equal.
        // The dialog must start in the folder that holds the file chosen last.
        QCOMPARE(QFileInfo(dialogs->lastFolder).canonicalFilePath(), QFileInfo(path).canonicalPath());

        // A cancelled dialog changes nothing and says nothing.
        receive(QString());
        // Cancelling leaves the four rows from the two earlier imports.
        QCOMPARE(grid()->rowcount(), 4L);
        QVERIFY(dialogs->messages.empty());
    }

    void aFileThatCannotBeImportedAddsNothingAndSaysWhy() {
        receive(test::writeCertificateFile("import", "good.txt", {diamond("Z001", "天然钻石", "0.5", "镶嵌")}));
        receive(test::writeCertificateFile(
            "import", "bad.txt",
            {diamond("Z002", "天然钻石", "0.5", "镶嵌"), diamond("Z003", "天然钻石", "0.5", "镶嵌", "2024-13-01")}));
        QCOMPARE(grid()->rowcount(), 1L);
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(dialogs->messages[0].title, QStringLiteral("提示："));
        QVERIFY2(dialogs->messages[0].text.startsWith(QStringLiteral("第2行检验日期无法识别：2024-13-01")),
                 qPrintable(dialogs->messages[0].text));
    }

    void theFileIsFoundByItsFullPathWhateverTheCurrentFolder() {
        const QString path = test::writeCertificateFile("elsewhere", "zs.txt", {diamond("Z001", "天然钻石", "0.5", "镶嵌")});
        // A dialog that leaves the current folder somewhere else.
        struct WanderingDialogs : test::ScriptedDialogs {
            bool fileOpen(QWidget* p, const QString& t, QString& path, QString& file, const QString& e,
                          const QString& f, const QString& d) override {
                const bool chosen = ScriptedDialogs::fileOpen(p, t, path, file, e, f, d);
                QDir::setCurrent(QDir::rootPath());
                return chosen;
            }
        };
        // The old script is destroyed before the new one is made, so at most one exists at a time.
        dialogs.reset();
        dialogs = std::make_unique<WanderingDialogs>();
        receive(path);
        QCOMPARE(grid()->rowcount(), 1L);
    }

    // Rows marked 镶嵌 land in xql and rows marked 挂件 in gj, in file order and all as "未售出".
    // Inspection times keep their seconds, from 00:00:00 to 23:59:59, and masses compare as exact
    // decimals. The three-row message counts rows from both tables together.
    void eachRowGoesToTheTableOfItsCategoryAsAnUnsoldItem() {
        receive(test::writeCertificateFile("save", "zs.txt",
                                           {diamond("Z001", "天然钻石", "0.532", "镶嵌", "2024-05-06 00:00:00"),
                                            diamond("Z002", "钻石吊坠", "1.2", "挂件", "2024-05-07 23:59:59", "0"),
                                            diamond("Z003", "天然钻石", "0.3", "镶嵌")}));
        QCOMPARE(save(), QStringList{QStringLiteral("共存入3条记录。")});

        const auto xql = test::storedItems("xql");
        QCOMPARE(xql.size(), size_t(2));
        QCOMPARE(xql[0].zsh, std::string("Z001"));
        QCOMPARE(xql[0].name.value_or(""), std::string("天然钻石"));
        QVERIFY(xql[0].zl == Decimal::parse("0.532"));
        QCOMPARE(xql[0].jyrq.value_or(""), std::string("2024-05-06 00:00:00"));
        QCOMPARE(xql[1].zsh, std::string("Z003"));
        const auto gj = test::storedItems("gj");
        QCOMPARE(gj.size(), size_t(1));  // a row whose 选择 is "0" is saved too
        QCOMPARE(gj[0].name.value_or(""), std::string("钻石吊坠"));
        QVERIFY(gj[0].zl == Decimal::parse("1.2"));
        QCOMPARE(gj[0].jyrq.value_or(""), std::string("2024-05-07 23:59:59"));
        for (const auto& item : xql) QCOMPARE(item.sc.value_or(""), std::string("未售出"));
        QCOMPARE(gj[0].sc.value_or(""), std::string("未售出"));
        // Saving does not clear the grid, so a second save sees the same rows again.
        QCOMPARE(grid()->rowcount(), 3L);  // the grid keeps its rows
    }

    // A category other than 镶嵌 or 挂件 stops the save at its row. A trailing blank is not trimmed,
    // so "挂件 " counts as unknown. Earlier rows are stored and later valid ones are not: a bad row
    // 2 gives 1 stored and "第2行起未存入", while a bad row 1 gives 0 and "第1行起未存入".
    void anUnknownCategoryEndsTheSaveAtItsRow_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("stored");
        QTest::newRow("second row other") << "镶嵌" << "戒指" << QStringList{"第2行数据类型错误", "共存入1条记录。\n第2行起未存入。"} << 1;
        QTest::newRow("second row empty") << "镶嵌" << "" << QStringList{"第2行数据类型错误", "共存入1条记录。\n第2行起未存入。"} << 1;
        QTest::newRow("trailing blank") << "镶嵌" << "挂件 " << QStringList{"第2行数据类型错误", "共存入1条记录。\n第2行起未存入。"} << 1;
        QTest::newRow("first row") << "其他" << "挂件" << QStringList{"第1行数据类型错误", "共存入0条记录。\n第1行起未存入。"} << 0;
    }
    void anUnknownCategoryEndsTheSaveAtItsRow() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, messages);
        QFETCH(int, stored);
        receive(test::writeCertificateFile("category", "zs.txt",
                                           {diamond("Z001", "天然钻石", "0.5", first.toStdString()),
                                            diamond("Z002", "天然钻石", "0.5", second.toStdString()),
                                            diamond("Z003", "天然钻石", "0.5", "镶嵌")}));
        // The save shows two messages, the error and then the summary, both titled "提示：".
        QCOMPARE(save(), messages);
        // Stored rows are counted over both item tables, since row 1 may be either category.
        QCOMPARE(int(test::storedItems("xql").size() + test::storedItems("gj").size()), stored);
    }

    void anEmptyGridStoresNothing() { QCOMPARE(save(), QStringList{QStringLiteral("共存入0条记录。")}); }

    // A row the checks or the database refuse is left out, named with its
    // reason, and the rows after it are still stored.
    void refusedRowsAreNamedAndNotCounted() {
        // The nine rows give 2 stored and 7 refused. The 12-byte name is too wide for xql but fits
        // gj. Row 4 has 11 integer digits but 5 decimals; row 5 has 12 integer digits. Row 7
        // repeats row 2 within the same save, and row 8's empty mass is stored as NULL.
        receive(test::writeCertificateFile(
            "refused", "zs.txt",
            {diamond("Z001", "天然钻石饰品", "0.5", "镶嵌"),   // 12 bytes: too wide for xql.bsmc
             diamond("Z002", "天然钻石饰品", "0.5", "挂件"),   // fits gj.mc
             diamond("Z003", "天然钻石", "0.5克", "镶嵌"),
             diamond("Z004", "天然钻石", "12345678901.23456", "镶嵌"),
             diamond("Z005", "天然钻石", "123456789012", "挂件"),
             diamond("", "天然钻石", "0.5", "镶嵌"),
             diamond("Z002", "天然钻石", "0.5", "挂件"),        // already stored above
             diamond("Z006", "天然钻石", "", "镶嵌"),           // no mass: stored as NULL
             diamond("Z007", "天然钻石", std::string(100000, 'g'), "挂件")}));
        // Refused rows keep their grid row numbers, and later rows are still tried. The overlong
        // mass in row 9 is cut short and ends with an ellipsis.
        QCOMPARE(save(), QStringList{QStringLiteral("共存入2条记录。\n未能存入7条：\n"
                                                    "第1行：检验结论超过10字节\n"
                                                    "第3行：总质量不是数字：0.5克\n"
                                                    "第4行：总质量超出范围（最多11位整数、4位小数）：12345678901.23456\n"
                                                    "第5行：总质量超出范围（最多11位整数、4位小数）：123456789012\n"
                                                    "第6行：编号为空\n"
                                                    "第7行：编号已存在：Z002\n"
                                                    "第9行：总质量不是数字：gggggggggggggggggggggggggggggggggggggggg…")});
        QCOMPARE(test::storedNumbers("xql"), (std::vector<std::string>{"Z006"}));
        QCOMPARE(test::storedNumbers("gj"), (std::vector<std::string>{"Z002"}));
        // Z006 comes back with no mass at all.
        QVERIFY(!test::storedItems("xql")[0].zl);
    }

    // What an import refuses is refused too when it is typed into the grid afterwards.
    void typedValuesNoLaterStepCanReachAreRefused() {
        // setitem returns 1 once the grid takes the value, so these values get past the grid and
        // are refused only at the save. Row 1 was the only xql row, so xql stays empty and gj
        // holds Z003 alone.
        receive(test::writeCertificateFile("typed", "zs.txt",
                                           {diamond("Z001", "天然钻石", "0.5", "镶嵌"),
                                            diamond("Z002", "天然钻石", "0.5", "挂件"),
                                            diamond("Z003", "天然钻石", "0.5", "挂件")}));
        QCOMPARE(grid()->setitem(1, "zl", Value(std::string("-0.5"))), 1);
        QCOMPARE(grid()->setitem(2, "jyrq", Value(*DateTime::parse("1600-12-31 23:59:59"))), 1);
        QCOMPARE(save(), QStringList{QStringLiteral("共存入1条记录。\n未能存入2条：\n"
                                                    "第1行：总质量不能为负数：-0.5\n"
                                                    "第2行：检验日期早于1601年1月1日：1600-12-31 23:59:59")});
        QCOMPARE(test::storedNumbers("gj"), (std::vector<std::string>{"Z003"}));
        QVERIFY(test::storedNumbers("xql").empty());
    }

    // A GB18030 file can hold characters GBK lacks; the save refuses them in
    // its own words, the same on every database.
    void charactersGbkLacksAreRefused() {
        receive(test::writeGbkFile("gb18030.txt",
                                   {QString::fromStdString(diamond("Z001", "天然钻石\xF0\xA0\x80\x80", "0.5", "挂件")),
                                    QString::fromStdString(diamond("Z\xE3\x90\x80", "天然钻石", "0.5", "镶嵌")),
                                    QString::fromStdString(diamond("Z003", "€钻石", "0.5", "挂件"))}));
        // The import takes all three rows; the unsupported characters are refused at the save.
        QCOMPARE(grid()->rowcount(), 3L);
        // Each refusal names the field, either the inspection conclusion or the number, and the
        // character at fault. The euro sign in row 3 is accepted and stored unchanged.
        QCOMPARE(save(), QStringList{QStringLiteral("共存入1条记录。\n未能存入2条：\n"
                                                    "第1行：检验结论含有GBK编码中没有的字符：\U00020000\n"
                                                    "第2行：编号含有GBK编码中没有的字符：\u3400")});
        QCOMPARE(test::storedNumbers("gj"), (std::vector<std::string>{"Z003"}));
        QCOMPARE(test::storedItems("gj")[0].name, std::optional<std::string>("€钻石"));
        QVERIFY(test::storedNumbers("xql").empty());
    }

    // A certificate is one stock item: a number held by either item table is
    // refused for the other, in one file and across saves.
    void aNumberStoredAsOneCategoryIsRefusedAsTheOther() {
        receive(test::writeCertificateFile("first", "zs.txt", {diamond("Z001", "天然钻石", "0.5", "挂件")}));
        QCOMPARE(save(), QStringList{QStringLiteral("共存入1条记录。")});
        // Emptying the grid keeps the first file's row from being saved again and makes the second
        // file's rows start at row 1.
        grid()->reset();
        receive(test::writeCertificateFile("both", "zs.txt",
                                           {diamond("Z001", "天然钻石", "0.5", "镶嵌"),
                                            diamond("Z002", "天然钻石", "0.5", "镶嵌"),
                                            diamond("Z002", "钻石吊坠", "0.7", "挂件")}));
        // Z001, held by gj, is refused as 镶嵌. Z002 is stored as 镶嵌 in row 2 and then refused as 挂件
        // in row 3 of the same save.
        QCOMPARE(save(), QStringList{QStringLiteral(
                             "共存入1条记录。\n未能存入2条：\n第1行：编号已存在：Z001\n第3行：编号已存在：Z002")});
        QCOMPARE(test::storedNumbers("xql"), (std::vector<std::string>{"Z002"}));
        QCOMPARE(test::storedNumbers("gj"), (std::vector<std::string>{"Z001"}));
    }

    void savingTwiceStoresEachCertificateOnce() {
        const QString path = test::writeCertificateFile(
            "twice", "zs.txt", {diamond("Z001", "天然钻石", "0.5", "镶嵌"), diamond("Z002", "钻石吊坠", "0.7", "挂件")});
        receive(path);
        // The same file imported twice gives four rows. Rows 3 and 4 repeat rows 1 and 2, so they
        // are refused by number.
        receive(path);
        QCOMPARE(save(), QStringList{QStringLiteral(
                             "共存入2条记录。\n未能存入2条：\n第3行：编号已存在：Z001\n第4行：编号已存在：Z002")});
        // The grid still holds all four rows, and every number is now stored, so all four are
        // refused.
        const QStringList again = save();
        QVERIFY2(again.value(0).startsWith(QStringLiteral("共存入0条记录。\n未能存入4条：")), qPrintable(again.join('|')));
        QCOMPARE(test::storedNumbers("xql"), (std::vector<std::string>{"Z001"}));
        QCOMPARE(test::storedNumbers("gj"), (std::vector<std::string>{"Z002"}));
    }

    // A save that refuses many rows lists the first twenty and counts the rest.
    void aLongListOfRefusedRowsIsCut() {
        std::vector<std::string> lines;
        // The numbers run L101 to L125, and the second save refuses every one of them.
        for (int i = 1; i <= 25; ++i) lines.push_back(diamond("L" + std::to_string(100 + i), "天然钻石", "0.5", "挂件"));
        receive(test::writeCertificateFile("many", "zs.txt", lines));
        QCOMPARE(save(), QStringList{QStringLiteral("共存入25条记录。")});
        // The 23 lines are the count, the "未能存入25条：" line, the first 20 refusals (rows 1 to 20,
        // the last being L120) and a closing "……" that stands for the other five.
        const QStringList again = save().value(0).split('\n');
        QCOMPARE(again.size(), 23);
        QCOMPARE(again[1], QStringLiteral("未能存入25条："));
        QCOMPARE(again[21], QStringLiteral("第20行：编号已存在：L120"));
        QCOMPARE(again[22], QStringLiteral("……"));
    }

    // The progress dialog of a long save cancels it between rows: the rows
    // before are stored and committed, the message says where it stopped.
    void cancellingTheSaveKeepsWhatWasStored() {
        // Enough rows for the dialog to show on each database (a local file commits faster).
        const int rows = test::dialect().databaseIsLocalFile() ? 30000 : 5000;
        std::vector<std::string> lines;
        // 30000 rows on a local database file and 5000 on others, so the save lasts long enough
        // for its progress dialog to appear.
        for (int i = 1; i <= rows; ++i) lines.push_back(diamond("C" + std::to_string(10000 + i), "天然钻石", "0.5", "镶嵌"));
        receive(test::writeCertificateFile("cancel", "zs.txt", lines));
        QCOMPARE(grid()->rowcount(), long(rows));
        bool cancelled = false;
        QTimer press;
        // The timer fires every 5 ms while the save runs inside the click. It cancels only once,
        // the first time the dialog is visible, and checks then that cb_2 is disabled.
        connect(&press, &QTimer::timeout, this, [&] {
            auto* progress = w->findChild<QProgressDialog*>();
            if (progress && progress->isVisible() && !cancelled) {
                QVERIFY(!test::child<QPushButton>(w, "cb_2")->isEnabled());  // no second save meanwhile
                progress->cancel();
                cancelled = true;
            }
        });
        press.start(5);
        const QStringList messages = save();
        // When the save ends before any dialog appears, there was nothing to cancel, so the case
        // is skipped rather than failed.
        if (!cancelled) QSKIP("the save ended before its progress dialog showed");
        // Every row is 镶嵌, so the xql count is the whole stored total.
        const long stored = long(test::storedItems("xql").size());
        QVERIFY(stored < rows);
        // If 1200 rows were stored, the message reads "共存入1200条记录。\n存盘已取消，第1201行起未存入。" The stored
        // rows stay in the database after the cancel.
        QCOMPARE(messages, QStringList{QStringLiteral("共存入%1条记录。\n存盘已取消，第%2行起未存入。").arg(stored).arg(stored + 1)});
        QVERIFY(test::child<QPushButton>(w, "cb_2")->isEnabled());
    }

    void exitClosesTheWindowWithoutAsking() {
        receive(test::writeCertificateFile("exit", "zs.txt", {diamond("Z001", "天然钻石", "0.5", "镶嵌")}));
        // A QPointer becomes null when the window it tracks is deleted.
        QPointer<win_zsjs> window = w;
        click("cb_3");
        // Running the pending deferred deletes shows that closing also destroyed the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        // There is no confirmation message, and the imported row was never stored.
        QVERIFY(dialogs->messages.empty());
        QVERIFY(test::storedNumbers("xql").empty());
        // Clearing w stops cleanup() from closing a deleted window.
        w = nullptr;
    }
};

// QTEST_MAIN creates the application and runs every private slot. Because the class is declared in
// this .cpp, the moc output included after it is required.
QTEST_MAIN(WinZsjsTest)
#include "test_win_zsjs.moc"
