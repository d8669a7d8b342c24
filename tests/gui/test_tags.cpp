// Price tags on a real database, read back the way the shop would: the
// tags go to a PDF file at 300 dpi, pdftoppm rasterises each page, zbarimg
// decodes every barcode and pdftotext reads the texts. Printed from the
// supplement windows (all rows, selected rows, unsaved rows refused), with
// items left out and reported (no price, a number too long for the tag), and
// with the tag settings kept in the database; and from the main window's
// tag window, for the unsold items of a date range or the whole stock.
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/tag_pdf.h"
#include "stock/tag_settings.h"
#include "stock/tag_windows.h"
#include "tests/gui/test_supplement_support.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"

using namespace vandra;
using namespace vandra::test;

namespace {

const char* const kDay = "2024-05-06 10:00:00";

Cells inlaid(const char* zsh, const char* sj, Cells more = {}) {
    Cells cells{{"zsh", str(zsh)}, {"jyrq", when(kDay)}, {"sc", str("未售出")}, {"zl", dec("3.456")}};
    if (sj) cells.push_back({"sj", dec(sj)});
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

}  // namespace

class TagsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;
    QTemporaryDir dir;
    QString pdf() const { return dir.filePath(QStringLiteral("tags.pdf")); }

    template <class W>
    W* openFetched() {
        auto* w = new W;
        w->openWindow();
        setRange(w, "2024-05-06", "2024-05-06");
        click(w, "cb_1");
        return w;
    }

private slots:
    void init() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() { dialogs.reset(); }

    // Every printed tag scans back as its certificate number, and only the
    // printed ones: the rows left out are named to the operator.
    void everyBarcodeScansBackAndLeftOutRowsAreNamed() {
        QCOMPARE(seed("xql", {inlaid("A1001", "1280", {{"mc", str("黄金")}, {"pm", str("戒指")}, {"shz", dec("0.12")}}),
                              inlaid("2024000123456", "5321.5", {{"pm", str("项链")}}),
                              inlaid("ngtc-77/b", "99.99"),
                              inlaid("NOPRICE1", nullptr),
                              inlaid("ZERO01", "0"),
                              inlaid("TINY01", "0.001"),  // would print as ¥0.00
                              inlaid("HALF01", "0.005"),  // prints as ¥0.01, as the grid shows it
                              inlaid("ABCDEFGHIJKLMNOPQRST", "100"),
                              // The longest that fits a 70 mm tag at two dots a module, and one more letter.
                              inlaid("ABCDEFGHIJKLMNO", "200"),
                              inlaid("ABCDEFGHIJKLMNOP", "300")}),
                 QString());
        PdfTagOutput output(pdf());
        QPointer<win_bcsj_xql> w = openFetched<win_bcsj_xql>();
        QCOMPARE(grid(w)->rowcount(), 10L);
        click(w, "cb_tags");

        QCOMPARE(output.shown, 1);
        QCOMPARE(dialogs->messages.size(), size_t(1));
        const QString told = dialogs->messages[0].text;
        QVERIFY2(told.contains(QStringLiteral("没有售价（或售价不到0.01元），未打印标签：NOPRICE1、TINY01、ZERO01")),
                 qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("印不成清晰的条码，未打印标签：ABCDEFGHIJKLMNOP、ABCDEFGHIJKLMNOPQRST")), qPrintable(told));

        const QStringList pages = barcodesPerPage(pdf());
        QCOMPARE(pages.size(), 5);  // one barcode per page, nothing else decoded
        QCOMPARE(sorted(pages), sorted({"2024000123456", "A1001", "ABCDEFGHIJKLMNO", "ngtc-77/b", "HALF01"}));
        const QString texts = pdfText(pdf());
        for (const char* shown :
             {"售价¥1280.00", "售价¥5321.50", "售价¥99.99", "售价¥0.01", "金重3.456g", "石重0.120", "黄金 戒指"})
            QVERIFY2(texts.contains(QString::fromUtf8(shown)), shown);
        for (const char* left : {"NOPRICE1", "ZERO01", "TINY01", "¥0.00", "ABCDEFGHIJKLMNOP", "100.00", "300.00"})
            QVERIFY2(!texts.contains(QString::fromUtf8(left)), left);
        delete w;
    }

    // Selected rows only; a selected row with unsaved changes is refused
    // (its price on the tag would not be the stored one).
    void selectedRowsOnlyAndUnsavedRowsRefused() {
        QCOMPARE(seed("gj", {{{"zsh", str("G001")}, {"mc", str("玉坠")}, {"jyrq", when(kDay)}, {"sj", dec("300")}},
                             {{"zsh", str("G002")}, {"pm", str("平安扣")}, {"jyrq", when(kDay)}, {"sj", dec("450.5")}},
                             {{"zsh", str("G003")}, {"jyrq", when(kDay)}, {"sj", dec("99")}}}),
                 QString());
        PdfTagOutput output(pdf());
        QPointer<win_bcsj_gj> w = openFetched<win_bcsj_gj>();
        QTableView* table = grid(w)->table();
        table->selectionModel()->select(table->model()->index(1, 1), QItemSelectionModel::Select);
        dialogs->choices = {ui::Dialogs::Choice::Cancel};  // 取消 (or Esc): nothing printed
        click(w, "cb_tags");
        QCOMPARE(dialogs->questions.back().text, QStringLiteral("只打印所选1行的标签吗？选“否”打印全部3行。"));
        QCOMPARE(output.shown, 0);
        dialogs->choices = {ui::Dialogs::Choice::No};  // not only the selected row: all of them
        click(w, "cb_tags");
        QCOMPARE(barcodesPerPage(pdf()), QStringList({"G001", "G002", "G003"}));
        click(w, "cb_tags");  // 是: the selected row only
        QCOMPARE(barcodesPerPage(pdf()), QStringList{"G002"});
        QVERIFY(pdfText(pdf()).contains(QStringLiteral("平安扣")));
        QVERIFY(pdfText(pdf()).contains(QStringLiteral("售价¥450.50")));

        QCOMPARE(grid(w)->setitem(2, "sj", dec("999")), 1);
        click(w, "cb_tags");
        QCOMPARE(output.shown, 2);
        QVERIFY(dialogs->messages.back().text.contains(QStringLiteral("请先存盘再打印标签")));
        dialogs->answers = {true};  // drop the change when the window closes
        delete w;
    }

    // The size and shop line are kept in the database across a reconnect and
    // shape the printed page; bad entries are refused with a message.
    void settingsKeptInTheDatabaseShapeTheTag() {
        stock::TagSettings s;
        QString why;
        QVERIFY(stock::parseTagSettings(QStringLiteral("50"), QStringLiteral(" 10.5"), QStringLiteral("周氏珠宝"), s, why));
        QVERIFY(test::underClaim([&](ConnectionClaim& c) { return stock::saveTagSettings(c, s); }).ok());
        sqlca().disconnect();
        QCOMPARE(sqlca().connect(), 0);
        stock::TagSettings back;
        QVERIFY(test::underClaim([&](ConnectionClaim& c) { return stock::loadTagSettings(c, back); }).ok());
        QCOMPARE(back.widthMm, Decimal(50));
        QCOMPARE(back.heightMm.toPlainString(), std::string("10.5"));
        QCOMPARE(back.shopName, QStringLiteral("周氏珠宝"));

        QCOMPARE(seed("xql", {inlaid("A1001", "1280")}), QString());
        PdfTagOutput output(pdf());
        QPointer<win_bcsj_xql> w = openFetched<win_bcsj_xql>();
        click(w, "cb_tags");
        // 50 x 10.5 mm: the PDF gives its page box in whole points (141.7 x 29.8).
        QCOMPARE(pdfPageSize(pdf()), QStringLiteral("142 x 30 pts"));
        QCOMPARE(barcodesPerPage(pdf()), QStringList{"A1001"});
        QVERIFY(pdfText(pdf()).contains(QStringLiteral("周氏珠宝")));
        delete w;

        const struct {
            const char *width, *height, *shop, *complaint;
        } bad[] = {
            {"20", "12", "", "标签宽度应为30到200毫米之间"},
            {"70", "abc", "", "标签高度应为8到100毫米之间"},
            {"70.25", "12", "", "标签宽度"},
            {"70", "", "", "标签高度"},
            {"70", "12", "一二三四五六七八九十一二三四五六七八九十一", "店名最多40个字节"},
            {"70", "12", "周氏珠宝💎", "店名含有GBK编码中没有的字符“💎”"},
            {"70", "12", "𠀀记金行", "店名含有GBK编码中没有的字符“𠀀”"},
        };
        for (const auto& c : bad) {
            stock::TagSettings out;
            QVERIFY2(!stock::parseTagSettings(QString::fromUtf8(c.width), QString::fromUtf8(c.height),
                                              QString::fromUtf8(c.shop), out, why),
                     c.width);
            QVERIFY2(why.contains(QString::fromUtf8(c.complaint)), qPrintable(why));
        }
    }

    // Printed from the real preview with the print dialog's PDF printer, as
    // the operator does: every page is the tag of 标签设置, whether or not
    // 属性 was opened on the way, and the text reads back as the characters
    // printed (the shop line not as look-alike radicals such as ⾦⽟).
    void previewPrintsTagPagesWithTheirCharacters() {
        stock::TagSettings s;
        QString why;
        QVERIFY(stock::parseTagSettings(QStringLiteral("70"), QStringLiteral("12"), QStringLiteral("金玉珠宝行"), s, why));
        QVERIFY(test::underClaim([&](ConnectionClaim& c) { return stock::saveTagSettings(c, s); }).ok());
        QCOMPARE(seed("xql", {inlaid("A1001", "1280", {{"mc", str("黄金")}, {"pm", str("戒指")}}),
                              inlaid("A1002", "99.99", {{"mc", str("铂金")}, {"pm", str("钻石耳钉")}})}),
                 QString());
        QPointer<win_bcsj_xql> w = openFetched<win_bcsj_xql>();
        const QSizeF tag(70 / 25.4 * 72, 12 / 25.4 * 72);  // 198.4 x 34.0 points
        for (const bool openProperties : {false, true}) {
            const QString file = dir.filePath(openProperties ? QStringLiteral("properties.pdf") : QStringLiteral("plain.pdf"));
            PreviewOperator operatorAtWork(file, openProperties);
            click(w, "cb_tags");
            QVERIFY(operatorAtWork.printDialogSeen);
            QCOMPARE(operatorAtWork.propertiesSeen, openProperties);
            const QList<QSizeF> pages = pdfPageSizes(file);
            QCOMPARE(pages.size(), 2);
            for (const QSizeF& page : pages) {
                QVERIFY2(qAbs(page.width() - tag.width()) < 0.5 && qAbs(page.height() - tag.height()) < 0.5,
                         qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
            }
            QCOMPARE(barcodesPerPage(file), QStringList({"A1001", "A1002"}));
            const QString texts = pdfText(file);
            for (const char* shown : {"金玉珠宝行", "黄金 戒指", "铂金 钻石耳钉", "售价¥1280.00"})
                QVERIFY2(texts.contains(QString::fromUtf8(shown)), qPrintable(texts));
        }
        delete w;
    }

    // On a 203 dpi printer a module is at least two dots (0.25 mm): a number
    // that fits only at 300 dpi gets a note instead of a squeezed barcode.
    void coarsePrinterGetsNoSqueezedBarcode() {
        std::vector<stock::TagContent> tags;
        for (const char* zsh : {"ABCDEFGHIJKLMNO", "A1001"}) {
            stock::TagItem item;
            item.zsh = zsh;
            item.sj = Decimal(5);
            tags.push_back(stock::tagContent(item));
        }
        writeTagPdf(pdf(), stock::TagSettings{}, tags, 203);
        QCOMPARE(barcodesPerPage(pdf()), QStringList({"", "A1001"}));
        QVERIFY(pdfText(pdf()).contains(QStringLiteral("此打印机上条码放不下")));
    }

    // The unsold items of one table: inspected within the range (both ends
    // of the days included), or all of them; sold items never get a tag.
    void unsoldStockByDateRangeOrWhole() {
        auto pendant = [](const char* zsh, const char* jyrq, const char* sc) {
            return Cells{{"zsh", str(zsh)}, {"jyrq", when(jyrq)}, {"sc", str(sc)}, {"sj", dec("10")}};
        };
        QCOMPARE(seed("gj", {pendant("G1", "2024-05-06 00:00:00", "未售出"), pendant("G2", "2024-05-06 12:00:00", "已售出"),
                             pendant("G3", "2024-05-07 23:59:59", "未售出"), pendant("G4", "2024-05-08 00:00:00", "未售出"),
                             pendant("G0", "2024-05-05 23:59:59", "未售出")}),
                 QString());
        QCOMPARE(seed("xql", {inlaid("X1", "20")}), QString());
        PdfTagOutput output(pdf());
        QPointer<win_bq> w = new win_bq;
        w->openWindow();
        click(w, "printByDateButton");
        QCOMPARE(dialogs->messages.back().text, QStringLiteral("请选择类别：挂件或镶嵌。"));
        const struct {
            int table;
            const char* button;
            QStringList tags;
        } cases[] = {
            {0, "printByDateButton", {"G1", "G3"}},
            {0, "printAllButton", {"G0", "G1", "G3", "G4"}},
            {1, "printAllButton", {"X1"}},
        };
        setRange(w, "2024-05-06", "2024-05-07");
        for (const auto& c : cases) {
            child<QComboBox>(w, "tableList")->setCurrentIndex(c.table);
            click(w, c.button);
            QCOMPARE(sorted(barcodesPerPage(pdf())), c.tags);
        }
        QCOMPARE(output.shown, 3);
        delete w;
    }

    void settingsWindowStoresWhatIsTyped() {
        QPointer<win_bqsz> w = new win_bqsz;
        w->openWindow();
        QCOMPARE(child<QLineEdit>(w, "widthField")->text(), QStringLiteral("70"));
        QCOMPARE(child<QLineEdit>(w, "heightField")->text(), QStringLiteral("12"));
        child<QLineEdit>(w, "widthField")->setText(QStringLiteral("60"));
        child<QLineEdit>(w, "heightField")->setText(QStringLiteral("11"));
        child<QLineEdit>(w, "shopNameField")->setText(QStringLiteral("金辉珠宝"));
        click(w, "saveButton");
        QVERIFY(w->statusText().startsWith(QStringLiteral("已保存")));
        QCOMPARE(queried("SELECT csm FROM xtcs").size(), 3);  // committed: another workstation reads them
        stock::TagSettings s;
        QVERIFY(test::underClaim([&](ConnectionClaim& c) { return stock::loadTagSettings(c, s); }).ok());
        QCOMPARE(s.widthMm, Decimal(60));
        QCOMPARE(s.heightMm, Decimal(11));
        QCOMPARE(s.shopName, QStringLiteral("金辉珠宝"));

        // A bad entry is refused with the program's words and changes nothing stored.
        child<QLineEdit>(w, "widthField")->setText(QStringLiteral("六十"));
        click(w, "saveButton");
        QVERIFY(dialogs->messages.back().text.startsWith(QStringLiteral("标签宽度应为30到200毫米之间")));
        child<QLineEdit>(w, "widthField")->setText(QStringLiteral("65"));
        child<QLineEdit>(w, "shopNameField")->setText(QStringLiteral("金辉珠宝😀"));
        click(w, "saveButton");
        QVERIFY2(dialogs->messages.back().text.startsWith(QStringLiteral("店名含有GBK编码中没有的字符“😀”")),
                 qPrintable(dialogs->messages.back().text));
        QVERIFY(test::underClaim([&](ConnectionClaim& c) { return stock::loadTagSettings(c, s); }).ok());
        QCOMPARE(s.widthMm, Decimal(60));
        QCOMPARE(s.shopName, QStringLiteral("金辉珠宝"));
        // Settings that skipped the check are refused before anything is written.
        s.widthMm = 65;
        s.shopName = QStringLiteral("金辉珠宝😀");
        QVERIFY(!test::underClaim([&](ConnectionClaim& c) { return stock::saveTagSettings(c, s); }).ok());
        QVERIFY(test::underClaim([&](ConnectionClaim& c) { return stock::loadTagSettings(c, s); }).ok());
        QCOMPARE(s.widthMm, Decimal(60));
        delete w;
    }
};

QTEST_MAIN(TagsTest)
#include "test_tags.moc"
