// Selling at the counter through the real windows: a sale by scanning with
// its receipt read back from the PDF, each refusal with nothing added or
// written, a sale refused whole when an item was sold at another counter
// meanwhile, a return and a resale, the day's sales netted per payment
// method, and the supplement windows' saves leaving a sale in place.
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QtTest>

#include "sales/receipt.h"
#include "sales/win_th.h"
#include "sales/win_xs.h"
#include "sales/win_xstj.h"
#include "stock/tag_settings.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "tests/gui/test_supplement_support.h"
#include "tests/support/tag_pdf.h"

using namespace vandra;
using namespace vandra::test;

namespace {

const char* const kSold = "已售出";

Cells pendant(const char* zsh, const char* sj, const char* jj = "300", const char* zl = "2") {
    Cells c{{"zsh", str(zsh)}, {"mc", str("吊坠")}, {"jyrq", when("2024-03-01 10:00:00")}, {"sc", str("未售出")},
            {"jj", dec(jj)}, {"zl", dec(zl)}};
    if (*sj) c.push_back({"sj", dec(sj)});
    return c;
}

Cells inlaid(const char* zsh, const char* sj) {
    return {{"zsh", str(zsh)}, {"mc", str("戒指")}, {"jyrq", when("2024-03-01 10:00:00")}, {"sc", str("未售出")},
            {"jj", dec("400")}, {"zl", dec("1.5")}, {"shj", dec("1000")}, {"shz", dec("0.3")}, {"sj", dec(sj)}};
}

// Receipts to a PDF file instead of the print preview.
class PdfReceipt : public sales::ReceiptOutput {
public:
    explicit PdfReceipt(QString p) : path(std::move(p)) { sales::setReceiptOutput(this); }
    ~PdfReceipt() override { sales::setReceiptOutput(nullptr); }
    void show(QWidget*, const QString& shopName, const sales::Sale& sale) override {
        ++shown;
        sales::writeReceiptPdf(path, shopName, sale);
    }
    QString path;
    int shown = 0;
};

void scan(QWidget* w, const QString& zsh) {
    auto* field = child<QLineEdit>(w, "scanField");
    field->setText(zsh);
    QMetaObject::invokeMethod(field, "returnPressed");
}

void choosePayment(QWidget* w, const char* method) {
    auto* list = child<QComboBox>(w, "paymentList");
    list->setCurrentIndex(list->findText(QString::fromUtf8(method)));
}

QString count(const std::string& sql) { return queried(sql).value(0); }

}  // namespace

class SalesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PdfReceipt> receipt;
    win_xs* w = nullptr;

    QString lastMessage() const { return dialogs->messages.empty() ? QString() : dialogs->messages.back().text; }
    QString status() const { return w->statusText(); }

    // Scans the numbers and pays by one method.
    void sell(const QStringList& numbers, const char* method = "现金") {
        for (const QString& n : numbers) scan(w, n);
        choosePayment(w, method);
        click(w, "confirmPaymentButton");
    }

private slots:
    void init() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
        receipt = std::make_unique<PdfReceipt>(QString::fromStdString(workDir()) + "/receipt.pdf");
        QCOMPARE(seed("gj", {pendant("G1", "1000"), pendant("G2", "1200.50"), pendant("G3", ""),
                             pendant("BOTH", "900"), pendant("CHEAP", "100")}),
                 QString());
        QCOMPARE(seed("xql", {inlaid("X1", "2000"), inlaid("BOTH", "3000")}), QString());
        w = new win_xs;
        w->openWindow();
    }
    void cleanup() {
        for (QWidget* t : QApplication::topLevelWidgets()) t->close();
        QCoreApplication::processEvents();
        receipt.reset();
        dialogs.reset();
    }

    void threeScannedItemsSellAsOneSaleWithItsReceipt() {
        QVERIFY(underClaim([](ConnectionClaim& c) {
                    return stock::saveTagSettings(c, {70, 12, QStringLiteral("金福珠宝")});
                }).ok());
        for (const char* n : {"G1", "G2", "X1"}) scan(w, n);
        QCOMPARE(w->grid()->rowcount(), 3L);
        QCOMPARE(w->grid()->getitemdecimal(3, "cjj"), NDecimal(Decimal(2000)));  // the tag price to start with
        QVERIFY2(status().contains(QStringLiteral("合计4200.50元")), qPrintable(status()));
        w->grid()->setitem(2, "cjj", dec("1150"));  // the clerk agrees a price
        choosePayment(w, "微信");
        click(w, "confirmPaymentButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(w->grid()->rowcount(), 0L);

        const QString djh = queried("SELECT djh FROM xsd").value(0);
        QVERIFY(!djh.isEmpty());
        QVERIFY2(status().contains(djh), qPrintable(status()));
        for (const char* zsh : {"G1", "G2"}) QCOMPARE(stored("gj", zsh, "sc"), std::optional<std::string>(kSold));
        QCOMPARE(stored("xql", "X1", "sc"), std::optional<std::string>(kSold));
        QVERIFY(stored("gj", "G1", "scsj").has_value());
        QCOMPARE(queried("SELECT zje FROM xsd").value(0).toDouble(), 4150.0);
        QCOMPARE(queried("SELECT wx FROM xsd").value(0).toDouble(), 4150.0);
        QCOMPARE(queried("SELECT xj + yhk + zfb FROM xsd").value(0).toDouble(), 0.0);
        QCOMPARE(queried("SELECT zsh FROM xsmx ORDER BY xh"), (QStringList{"G1", "G2", "X1"}));
        // The cost at the time of sale: 400 × 1.5 + 1000 × 0.3.
        QCOMPARE(queried("SELECT cb FROM xsmx WHERE zsh = 'X1'").value(0).toDouble(), 900.0);

        QCOMPARE(receipt->shown, 1);
        const QString text = pdfText(receipt->path);
        for (const QString& part : {djh, QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("X1"),
                                    QStringLiteral("金福珠宝"), QStringLiteral("1150.00"), QStringLiteral("4150.00"),
                                    QStringLiteral("微信")})
            QVERIFY2(text.contains(part), qPrintable(part + " missing from:\n" + text));
        const double widthPt = pdfPageSize(receipt->path).section(' ', 0, 0).toDouble();
        QVERIFY2(qAbs(widthPt - 80 / 25.4 * 72) < 1, qPrintable(pdfPageSize(receipt->path)));  // the 80 mm roll

        // Reprinted by its number.
        child<QLineEdit>(w, "receiptNumberField")->setText(djh);
        click(w, "reprintButton");
        QCOMPARE(receipt->shown, 2);
        QVERIFY(pdfText(receipt->path).contains(djh));
    }

    // Each refusal names its reason, and the sale keeps what it held.
    void scansRefusedWithTheirReasonAddNothing() {
        QCOMPARE(seed("gj", {{{"zsh", str("GONE")}, {"sc", str(kSold)}, {"sj", dec("10")}}}), QString());
        scan(w, "G1");
        const struct {
            const char* zsh;
            const char* reason;
        } cases[] = {{"NOPE", "没有证书号为NOPE的货品"},
                     {"GONE", "已售出"},
                     {"G3", "没有售价"},
                     {"G1", "已在本单中"}};
        for (const auto& c : cases) {
            dialogs->messages.clear();
            scan(w, c.zsh);
            QVERIFY2(lastMessage().contains(QString::fromUtf8(c.reason)), qPrintable(QString(c.zsh) + ": " + lastMessage()));
            QCOMPARE(w->grid()->rowcount(), 1L);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM xsd"), QStringLiteral("0"));
    }

    void numberInBothTablesAsksWhichPiece() {
        dialogs->answers = {false};  // not the pendant: the inlaid piece
        scan(w, "BOTH");
        QCOMPARE(dialogs->questions.size(), size_t(1));
        QCOMPARE(w->grid()->getitemstring(1, "lb"), std::optional<std::string>("xql"));
        scan(w, "BOTH");  // the other piece is asked for again
        QCOMPARE(w->grid()->rowcount(), 2L);
        QCOMPARE(w->grid()->getitemstring(2, "lb"), std::optional<std::string>("gj"));
        sell({}, "现金");
        QCOMPARE(stored("gj", "BOTH", "sc"), std::optional<std::string>(kSold));
        QCOMPARE(stored("xql", "BOTH", "sc"), std::optional<std::string>(kSold));
    }

    void itemTakenOutBeforePaymentIsNotSold() {
        scan(w, "G1");
        scan(w, "G2");
        w->grid()->table()->setCurrentIndex(w->grid()->table()->model()->index(0, 1));
        click(w, "removeItemButton");
        QCOMPARE(w->grid()->rowcount(), 1L);
        sell({});
        QCOMPARE(stored("gj", "G1", "sc"), std::optional<std::string>("未售出"));
        QCOMPARE(stored("gj", "G2", "sc"), std::optional<std::string>(kSold));
    }

    // Payment that does not add up, a price below cost declined, a missing
    // method: refused with nothing written and the sale kept.
    void paymentRefusalsWriteNothing() {
        scan(w, "G1");  // cost 600
        scan(w, "CHEAP");  // cost 600, tag price 100
        click(w, "confirmPaymentButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("请选择付款方式")), qPrintable(lastMessage()));
        choosePayment(w, "混合");
        child<QLineEdit>(w, "cashField")->setText("500");
        child<QLineEdit>(w, "cardField")->setText("500");
        click(w, "confirmPaymentButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("与本单合计1100.00元不符")), qPrintable(lastMessage()));
        child<QLineEdit>(w, "cardField")->setText("600");
        dialogs->answers = {false};
        click(w, "confirmPaymentButton");
        QCOMPARE(dialogs->questions.size(), size_t(1));
        QVERIFY2(dialogs->questions.back().text.contains(QStringLiteral("CHEAP（成交价100.00，成本600.00）")),
                 qPrintable(dialogs->questions.back().text));
        QCOMPARE(count("SELECT COUNT(*) FROM xsd"), QStringLiteral("0"));
        QCOMPARE(stored("gj", "CHEAP", "sc"), std::optional<std::string>("未售出"));
        QCOMPARE(w->grid()->rowcount(), 2L);
        click(w, "confirmPaymentButton");  // 是 this time
        QCOMPARE(queried("SELECT xj FROM xsd").value(0).toDouble(), 500.0);
        QCOMPARE(queried("SELECT yhk FROM xsd").value(0).toDouble(), 600.0);
    }

    // Sold at another counter between the scan and the payment: the whole
    // sale is refused naming the item, and nothing of it is written.
    void itemSoldElsewhereMeanwhileRefusesTheWholeSale() {
        scan(w, "G1");
        scan(w, "G2");
        {
            Transaction other;
            connectOther(other);
            sales::Sale elsewhere;
            elsewhere.payment = {"现金", 1200, 0, 0, 0};
            elsewhere.lines = {{0, "gj", "G2", "吊坠", {}, {}, {}, 1200, 0}};
            std::string refused;
            QVERIFY(sales::recordSale(other, elsewhere, refused).ok());
            QVERIFY(other.commit() == 0);
        }
        choosePayment(w, "现金");
        click(w, "confirmPaymentButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("G2的货品刚在别处售出")), qPrintable(lastMessage()));
        QCOMPARE(stored("gj", "G1", "sc"), std::optional<std::string>("未售出"));
        QCOMPARE(count("SELECT COUNT(*) FROM xsd"), QStringLiteral("1"));
        QCOMPARE(count("SELECT COUNT(*) FROM xsmx WHERE zsh = 'G1'"), QStringLiteral("0"));
        QCOMPARE(w->grid()->rowcount(), 2L);  // kept for the clerk to take G2 out
        dialogs->answers = {false};
        click(w, "closeButton");  // an unpaid sale is not dropped unasked
        QVERIFY(w->isVisible());
        QCOMPARE(w->grid()->rowcount(), 2L);
    }

    // A return by certificate number puts the item back on sale; it sells
    // again, and the old sale line cannot be returned twice.
    void returnedItemSellsAgain() {
        sell({"G1", "G2"}, "银行卡");
        const QString first = queried("SELECT djh FROM xsd").value(0);
        auto* th = new win_th;
        th->openWindow();
        child<QLineEdit>(th, "numberField")->setText("G1");
        click(th, "findButton");
        auto* items = child<QListWidget>(th, "itemList");
        QCOMPARE(items->count(), 2);
        QCOMPARE(items->item(0)->checkState(), Qt::Checked);  // the item named
        QCOMPARE(items->item(1)->checkState(), Qt::Unchecked);
        click(th, "confirmReturnButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("请填写退货原因")), qPrintable(lastMessage()));
        child<QLineEdit>(th, "reasonField")->setText(QStringLiteral("尺寸不合适"));
        click(th, "confirmReturnButton");
        QVERIFY2(th->statusText().contains(QStringLiteral("退款1000.00元（银行卡）")), qPrintable(th->statusText()));
        QCOMPARE(stored("gj", "G1", "sc"), std::optional<std::string>("未售出"));
        QCOMPARE(stored("gj", "G1", "scsj"), std::nullopt);
        QCOMPARE(stored("gj", "G2", "sc"), std::optional<std::string>(kSold));
        QCOMPARE(queried("SELECT djh FROM thd"), QStringList{first});
        QCOMPARE(items->item(0)->flags() & Qt::ItemIsEnabled, Qt::ItemFlags());  // returned: no longer offered

        // The same line again, as another counter holding the old list would send it.
        {
            sales::Return again;
            std::string refused;
            const DbStatus s = underClaim([&](ConnectionClaim& c) {
                UnitOfWork unit(c);
                return sales::recordReturn(c.transaction(), first.toStdString(), {1}, again, refused);
            });
            QVERIFY(s.isNotFound());
            QCOMPARE(refused, std::string("G1"));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM thd"), QStringLiteral("1"));

        sell({"G1"});
        QVERIFY2(dialogs->messages.empty() || !lastMessage().contains("G1"), qPrintable(lastMessage()));
        QCOMPARE(stored("gj", "G1", "sc"), std::optional<std::string>(kSold));
        QCOMPARE(count("SELECT COUNT(*) FROM xsd"), QStringLiteral("2"));
        QCOMPARE(queried("SELECT djh FROM xsd"), queried("SELECT DISTINCT djh FROM xsd"));  // a new number
    }

    // The day's sales: each method's total nets the returns paid back that way.
    void daySalesNetReturnsPerMethod() {
        sell({"G1", "G2"}, "微信");
        sell({"X1"}, "现金");
        const std::string djh = queried("SELECT djh FROM xsd WHERE wx > 0").value(0).toStdString();
        sales::Return ret;
        ret.reason = "退";
        std::string refused;
        QVERIFY(underClaim([&](ConnectionClaim& c) {
                    UnitOfWork unit(c);
                    DbStatus s = sales::recordReturn(c.transaction(), djh, {2}, ret, refused);
                    return s.ok() ? unit.commit() : s;
                }).ok());
        auto* day = new win_xstj;
        day->openWindow();
        QCOMPARE(day->grid()->rowcount(), 3L);
        for (long r = 1; r < 3; ++r) {  // in time order, by number within a second
            auto key = [&](long row) {
                return std::make_pair(day->grid()->getitemstring(row, "sj").value_or(""),
                                      day->grid()->getitemstring(row, "dh").value_or(""));
            };
            QVERIFY(key(r) < key(r + 1));
        }
        const engine::Definition& def = day->grid()->def();
        auto total = [&](const char* column) {
            for (size_t i = 0; i < def.totals.size(); ++i)
                if (def.totals[i].column == column) return asDecimal(day->grid()->view().total(i));
            return NDecimal();
        };
        QCOMPARE(total("wx"), NDecimal(Decimal(1000)));  // 2200.50 sold, 1200.50 paid back
        QCOMPARE(total("xj"), NDecimal(Decimal(2000)));
        QCOMPARE(total("je"), NDecimal(Decimal(3000)));
        QVERIFY2(day->statusText().contains(QStringLiteral("销售2单，退货1单，净收入3000.00元")), qPrintable(day->statusText()));
        // A range that ends the day before holds none of them.
        child<QLineEdit>(day, "toDateField")->setText(QString::fromStdString(Date{2000, 1, 1}.toString()));
        child<QLineEdit>(day, "fromDateField")->setText(QString::fromStdString(Date{2000, 1, 1}.toString()));
        click(day, "showButton");
        QCOMPARE(day->grid()->rowcount(), 0L);
    }

    // A supplement grid fetched before a sale elsewhere, then changed and
    // saved, writes only what it changed: the sale stays.
    void supplementSaveAfterASaleElsewhereKeepsTheSale() {
        const struct {
            const char* table;
            const char* zsh;
        } cases[] = {{"gj", "G1"}, {"xql", "X1"}};
        for (const auto& c : cases) {
            ui::Window* s = std::string(c.table) == "gj" ? static_cast<ui::Window*>(new win_bcsj_gj)
                                                         : static_cast<ui::Window*>(new win_bcsj_xql);
            s->openWindow();
            setRange(s, "2024-03-01", "2024-03-01");
            click(s, "cb_1");
            long row = 0;
            for (long r = 1; r <= grid(s)->rowcount(); ++r)
                if (grid(s)->getitemstring(r, "zsh") == std::optional<std::string>(c.zsh)) row = r;
            QVERIFY(row > 0);
            sell({c.zsh});  // at the counter, after the fetch
            QCOMPARE(stored(c.table, c.zsh, "sc"), std::optional<std::string>(kSold));
            grid(s)->setitem(row, "sj", dec("5555"));
            dialogs->messages.clear();
            click(s, "cb_5");
            QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
            QCOMPARE(storedNumber(c.table, c.zsh, "sj"), QStringLiteral("5555"));
            QCOMPARE(stored(c.table, c.zsh, "sc"), std::optional<std::string>(kSold));
            QVERIFY(stored(c.table, c.zsh, "scsj").has_value());
            s->close();
        }
    }
};

QTEST_MAIN(SalesTest)
#include "test_sales.moc"
