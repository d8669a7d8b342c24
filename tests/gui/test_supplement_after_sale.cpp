// A supplement grid fetched before a counter sold one of its items, saved
// after the sale, through both real windows: the save writes only the columns
// it changed, so the sold item keeps its sale state and time, gets the new
// value like the others, and the status line names it as sold.
#include <QLineEdit>
#include <map>
#include <QtTest>

#include "sales/sale_store.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

Cells item(const char* zsh) {
    return {{"zsh", str(zsh)}, {"jyrq", when("2024-03-05 10:00:00")}, {"sc", str("未售出")},
            {"sj", dec("100")},  {"jj", dec("10")},                    {"zl", dec("1")}};
}

// Sells the items at another counter, in a unit of work of its own; empty when stored.
QString sellElsewhere(const std::string& table, const std::vector<std::string>& numbers) {
    Transaction counter;
    connectOther(counter);
    sales::Sale sale;
    sale.workstation = "counter";
    sale.payment.method = sales::kCash;
    for (const std::string& zsh : numbers) {
        sales::SaleLine line;
        line.lb = table;
        line.zsh = zsh;
        line.cjj = Decimal(100);
        sale.lines.push_back(line);
    }
    sale.payment.cash = Decimal(100) * Decimal(long(numbers.size()));
    std::string soldElsewhere;
    const DbStatus s = sales::recordSale(counter, sale, soldElsewhere);
    if (!s.ok()) return QStringLiteral("sale refused: ") + QString::fromStdString(s.error().text + soldElsewhere);
    return counter.commit() == 0 ? QString() : QString::fromStdString(counter.sqlerrtext());
}

// Each item's cost, sale state and sale time, as another workstation reads them now.
struct Stored {
    QString fy;
    std::optional<std::string> sc, scsj;
};
std::map<std::string, Stored> storedItems(const std::string& table) {
    Transaction other;
    connectOther(other);
    std::map<std::string, Stored> out;
    auto st = other.prepare("SELECT zsh, fy, sc, scsj FROM " + table);
    if (st->execute() != 0) return out;
    while (st->fetch()) {
        const auto fy = st->text(2);
        out[st->text(1).value_or("")] = {fy ? text(Decimal::parse(*fy)) : QStringLiteral("(null)"), st->text(3),
                                         st->text(4)};
    }
    return out;
}

}  // namespace

class SupplementAfterSaleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Fetches items A001..A<count> in the window, replaces their costs, lets
    // another counter sell `sold`, saves, and checks what the database and the
    // status line hold.
    template <class W>
    void saveAfterSale(const std::string& table, const char* feeButton, int count, const std::vector<std::string>& sold,
                       const QString& expectedStatus) {
        std::vector<std::string> all;
        for (int i = 1; i <= count; ++i) all.push_back(QStringLiteral("A%1").arg(i, 3, 10, QChar('0')).toStdString());
        std::vector<Cells> rows;
        for (const std::string& zsh : all) rows.push_back(item(zsh.c_str()));
        QCOMPARE(seed(table, rows), QString());
        auto* w = new W;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->openWindow();
        setRange(w, "2024-03-05", "2024-03-05");
        click(w, "cb_1");
        QCOMPARE(w->grid()->rowcount(), long(all.size()));
        child<QLineEdit>(w, "sle_fy")->setText(QStringLiteral("25"));
        click(w, feeButton);

        if (!sold.empty()) QCOMPARE(sellElsewhere(table, sold), QString());
        const auto beforeSave = storedItems(table);
        click(w, "cb_5");

        QCOMPARE(w->statusText().chopped(8), expectedStatus);  // then the time, HH:mm:ss
        const auto afterSave = storedItems(table);
        QCOMPARE(afterSave.size(), all.size());
        for (const std::string& zsh : all) {
            const bool isSold = std::find(sold.begin(), sold.end(), zsh) != sold.end();
            const Stored& now = afterSave.at(zsh);
            QCOMPARE(now.fy, QStringLiteral("25"));
            QCOMPARE(QString::fromStdString(now.sc.value_or("(null)")),
                     isSold ? QStringLiteral("已售出") : QStringLiteral("未售出"));
            QCOMPARE(now.scsj, beforeSave.at(zsh).scsj);  // the sale's time, or none
            QCOMPARE(now.scsj.has_value(), isSold);
        }
        QVERIFY(w->close());
    }

private slots:
    void init() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() { dialogs.reset(); }

    void pendantSaveKeepsTheSaleAndNamesIt() {
        saveAfterSale<win_bcsj_gj>("gj", "cb_7", 3, {"A002"}, QStringLiteral("已存盘3行，其中1件已售出（A002），"));
    }
    // More rows than the state is read for at once: sold items in the first
    // and a later batch, the last one padded.
    void inlaidSaveKeepsTheSalesAndNamesThem() {
        saveAfterSale<win_bcsj_xql>(
            "xql", "cb_fy", 450, {"A001", "A200", "A201", "A333", "A449", "A450"},
            QStringLiteral("已存盘450行，其中6件已售出（A001、A200、A201、A333、A449等），"));
    }
    void saveWithNothingSoldSaysNothingOfSales() {
        saveAfterSale<win_bcsj_gj>("gj", "cb_7", 3, {}, QStringLiteral("已存盘3行，"));
    }
};

QTEST_MAIN(SupplementAfterSaleTest)
#include "test_supplement_after_sale.moc"
