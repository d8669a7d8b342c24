// One sale-state rule in every window: an item whose state is NULL, blank or
// a padded "未售出" (rows written by other tools) is unsold for the stock
// search, the tags and the stock-take alike; "已售出" is sold for all three.
#include <QLineEdit>
#include <QtTest>

#include "stock/tag_items.h"
#include "stock/win_kccx.h"
#include "stock/win_pd.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

// Builds a gj row with the given sc and fixed date and price. A null Value stores sc as NULL.
Cells pendant(const char* zsh, Value sc) {
    return {{"zsh", str(zsh)}, {"jyrq", when("2024-03-01 10:00:00")}, {"sc", std::move(sc)}, {"sj", dec("10")}};
}

// Grid rows are numbered from 1. The list is sorted so the window's row order does not matter, and
// a missing zsh reads as "".
QStringList numbers(const ui::DataGrid* grid) {
    QStringList out;
    for (long r = 1; r <= grid->rowcount(); ++r) out << QString::fromStdString(grid->getitemstring(r, "zsh").value_or(""));
    out.sort();
    return out;
}

}  // namespace

class SaleStateTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Kept sorted so it compares directly with the sorted lists the windows give.
    const QStringList unsold{"BLANK", "NULL", "PADDED", "PLAIN"};

private slots:
    void init() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
        // One item for each way a state can be stored: NULL, spaces, padded, plain and sold.
        QCOMPARE(seed("gj", {pendant("NULL", Value()), pendant("BLANK", str("  ")), pendant("PADDED", str(" 未售出 ")),
                             pendant("PLAIN", str("未售出")), pendant("SOLD", str("已售出"))}),
                 QString());
    }
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
        dialogs.reset();
    }

    void searchFindsEachItemUnderExactlyOneState() {
        auto* w = new win_kccx;
        w->openWindow();
        auto* states = child<QComboBox>(w, "saleStateList");
        const struct {
            const char* state;
            QStringList expected;
        } cases[] = {{"未售出", unsold}, {"已售出", {"SOLD"}}};
        for (const auto& c : cases) {
            // The same five items are searched once per state. Each item must appear under exactly
            // one of them.
            states->setCurrentIndex(states->findText(QString::fromUtf8(c.state)));
            click(w, "searchButton");
            QCOMPARE(numbers(grid(w)), c.expected);
        }
    }

    void tagsTakeOnlyTheUnsold() {
        std::vector<stock::TagItem> items;
        // The tag loader runs under a connection claim, and its result must be ok before the list
        // is checked.
        QVERIFY(underClaim([&](ConnectionClaim& c) { return stock::loadUnsoldItems(c, false, std::nullopt, items); }).ok());
        QStringList tagged;
        for (const auto& i : items) tagged << QString::fromStdString(i.zsh);
        tagged.sort();
        QCOMPARE(tagged, unsold);
    }

    void stocktakeCountsTheUnsoldAsInStockAndListsThemMissing() {
        auto* w = new win_pd;
        w->openWindow();
        auto* scan = child<QLineEdit>(w, "scanField");
        // Scans one unsold item (NULL) and the sold one, so each count shows 1.
        for (const char* zsh : {"NULL", "SOLD"}) {
            scan->setText(zsh);
            // Invoking returnPressed emits the field's signal as if Enter were pressed after a
            // scan.
            QMetaObject::invokeMethod(scan, "returnPressed");
        }
        QCOMPARE(child<QLabel>(w, "countsLabel")->text().contains(QStringLiteral("在库未售1，已售出1")), true);
        click(w, "endCountButton");  // 结束盘点, the scripted question answers 是
        auto* missing = child<ui::DataGrid>(w, "missingGrid");
        // NULL was scanned and SOLD is not in stock, so only the three unscanned unsold items are
        // missing.
        QCOMPARE(numbers(missing), (QStringList{"BLANK", "PADDED", "PLAIN"}));
    }
};

QTEST_MAIN(SaleStateTest)
#include "test_sale_state.moc"
