// The day's gold price through its window: 10,000 items of both tables
// repriced from the day's price equal the same items priced one by one with
// the supplement windows' formula, sold items and other materials
// untouched; a repricing refused for one item (a result too large for its
// column), or because an item changed, was sold or was added after the
// preview, changes nothing at all, not even the day's price.
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <map>
#include <utility>

#include "admin/reports/win_jrjj.h"
#include "model/price.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

// Every test starts with the first items; the formula's test adds the rest.
// The repricing's speed is measured in bench/.
constexpr int kFirstItems = 200, kItems = 10000;

// Each item's material, state and price inputs, as another workstation reads them.
QStringList snapshot(const char* table) {
    // Joins each item's number, material, jj, jg, sj and sy into one '|' separated string.
    // COALESCE turns a NULL column into an empty field, because in standard SQL concatenating a
    // NULL makes the whole string NULL. Ordering by zsh lets two snapshots be compared list to
    // list.
    return queried(std::string("SELECT zsh || '|' || COALESCE(cl, '') || '|' || COALESCE(CAST(jj AS VARCHAR(40)), '') || '|' || "
                               "COALESCE(CAST(jg AS VARCHAR(40)), '') || '|' || COALESCE(CAST(sj AS VARCHAR(40)), '') || '|' || "
                               "COALESCE(CAST(sy AS VARCHAR(40)), '') FROM ") + table + " ORDER BY zsh");
}

// Inserts items first to end-1 in one transaction and returns the first insert error, or an empty
// string when every row went in. Odd i go to xql with shj and shz, even i to gj.
QString seedItems(int first, int end) {
    Transaction& tx = sqlca();
    for (int i = first; i < end; ++i) {
        const bool inlaid = i % 2 == 1;
        const std::string zsh = "R" + std::to_string(10000 + i);
        const char* material = i % 5 == 0 ? "铂金" : "足金";
        // Every seventh item is sold and every third of the rest has a blank state. For example
        // i=21 is 已售出, i=9 is blank and i=10 is 未售出.
        const char* state = i % 7 == 0 ? "已售出" : i % 3 == 0 ? "" : "未售出";
        // The weight is 1 + i%13, then a point, then i%1000 without padding. For example i=1234
        // gives "13.234" and i=5 gives "6.5".
        const std::string zl = std::to_string(1 + i % 13) + "." + std::to_string(i % 1000);
        // When i%11 is 0, sc is stored as NULL whatever the state above was, so i=77 is NULL
        // rather than sold.
        Cells c{{"zsh", str(zsh.c_str())}, {"cl", str(material)}, {"sc", i % 11 == 0 ? Value() : str(state)},
                {"jj", dec("400")}, {"zl", dec(zl.c_str())}, {"fy", dec(i % 4 == 0 ? "35.5" : "0")},
                {"xs", dec(i % 6 == 0 ? "1.2" : "0")}, {"zk", i % 9 == 0 ? Value() : dec("0.95")},
                {"sj", dec("1")}};
        if (inlaid) c.insert(c.end(), {{"shj", dec("1234.5")}, {"shz", dec(i % 8 == 0 ? "0.125" : "0.3")}});
        std::string error;
        if (!insertRow(tx, inlaid ? "xql" : "gj", c, &error)) {
            // On a failed insert the rows already inserted are rolled back, so a failed seed
            // leaves no partial stock.
            tx.rollback();
            return QString::fromStdString(error);
        }
    }
    tx.commit();
    return {};
}

// The 足金 material starts at jj 400, the same jj every item was seeded with, so the window opens
// showing 400.00 as the price set last.
QString seedItemsAndMaterials() {
    if (QString error = seedItems(0, kFirstItems); !error.isEmpty()) return error;
    return seed("clmc", {{{"mc", str("足金")}, {"hl", str("999")}, {"jj", dec("400")}},
                         {{"mc", str("铂金")}, {"hl", str("950")}, {"jj", dec("300")}}});
}

// A NULL column, read as absent text, becomes an empty NDecimal so it still compares with the
// formula's results.
NDecimal number(const std::optional<std::string>& t) { return t ? Decimal::parse(*t) : NDecimal(); }

// Every item of a table as another workstation reads it: its inputs and results by column.
using Row = std::map<std::string, NDecimal>;
// Reads on a connection of its own, so it sees only what the window committed. If the query fails
// it returns an empty map.
std::map<std::string, Row> itemsOf(const std::string& table) {
    const std::vector<std::string> columns = table == "xql"
        ? std::vector<std::string>{"jj", "zl", "shj", "shz", "fy", "xs", "zk", "jg", "sj", "sy"}
        : std::vector<std::string>{"jj", "zl", "fy", "xs", "zk", "jg", "sj", "sy"};
    std::string list;
    for (const auto& c : columns) list += ", " + c;
    Transaction other;
    connectOther(other);
    auto st = other.prepare("SELECT zsh" + list + " FROM " + table);
    std::map<std::string, Row> out;
    if (st->execute() != 0) return out;
    while (st->fetch()) {
        Row& row = out[st->text(1).value_or("")];
        // Result column 1 is zsh, so the i-th listed column is read at i+2.
        for (size_t i = 0; i < columns.size(); ++i) row[columns[i]] = number(st->text(int(i) + 2));
    }
    st->closeCursor();
    // The read changed nothing, so its transaction is only rolled back.
    other.rollback();
    return out;
}

// The prices an item should have now, by the formula from its stored inputs.
model::PriceResult byFormula(const std::string& table, Row& r) {
    // Takes the row by reference because operator[] inserts an empty value for any column the row
    // lacks. Inlaid items also pass shj and shz.
    if (table == "xql") return model::inlaidPrice({r["jj"], r["zl"], r["shj"], r["shz"], r["fy"], r["xs"], r["zk"]});
    return model::pendantPrice({r["jj"], r["zl"], r["fy"], r["xs"], r["zk"]});
}

}  // namespace

class RepricingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;
    win_jrjj* w = nullptr;

    // The table's columns are read as: 0 the material name, 2 the price set last, 3 the day's
    // price to enter and 4 the checkbox asking for a repricing.
    QTableWidget* table() { return child<QTableWidget>(w, "priceTable"); }
    int rowOf(const char* material) {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 0)->text() == QString::fromUtf8(material)) return r;
        // Returns -1 when no row shows that material.
        return -1;
    }
    void setDayPrice(const char* material, const char* price, bool reprice) {
        const int r = rowOf(material);
        QVERIFY(r >= 0);
        table()->item(r, 3)->setText(QString::fromUtf8(price));
        table()->item(r, 4)->setCheckState(reprice ? Qt::Checked : Qt::Unchecked);
    }
    // Returns an empty string when no message was shown.
    QString lastMessage() const { return dialogs->messages.empty() ? QString() : dialogs->messages.back().text; }

private slots:
    void init() {
        connectFresh();
        // The scripted dialogs exist before the window opens, so every question and message the
        // window raises goes to the script.
        dialogs = std::make_unique<ScriptedDialogs>();
        QCOMPARE(seedItemsAndMaterials(), QString());
        w = new win_jrjj;
        w->openWindow();
        QCOMPARE(table()->rowCount(), 2);
        QCOMPARE(table()->item(rowOf("足金"), 2)->text(), QStringLiteral("400.00"));  // the price set last
    }
    void cleanup() {
        for (QWidget* t : QApplication::topLevelWidgets()) t->close();
        // Processes pending events so the closes finish before the script the windows used is
        // destroyed.
        QCoreApplication::processEvents();
        dialogs.reset();
    }

    void repricingEqualsTheFormulaItemByItem() {
        // Adds items 200 to 9999, so 10,000 items are repriced together.
        QCOMPARE(seedItems(kFirstItems, kItems), QString());
        const QStringList platinumBefore = queried("SELECT zsh FROM gj WHERE cl = '铂金' AND jj = 400 ORDER BY zsh");
        setDayPrice("足金", "452.35", true);
        // The first question confirms the preview and the second declines the tags.
        dialogs->answers = {true, false};  // go ahead; no tags
        click(w, "repriceButton");
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(dialogs->questions.size(), size_t(2));
        QVERIFY2(dialogs->questions[0].text.contains(QStringLiteral("件未售出的货品")), qPrintable(dialogs->questions[0].text));
        QCOMPARE(queried("SELECT jj FROM clmc WHERE mc = '足金'").value(0).toDouble(), 452.35);

        std::map<std::string, std::map<std::string, Row>> items = {{"gj", itemsOf("gj")}, {"xql", itemsOf("xql")}};
        long repriced = 0;
        for (int i = 0; i < kItems; ++i) {
            const std::string table = i % 2 ? "xql" : "gj", zsh = "R" + std::to_string(10000 + i);
            // An item is unsold unless it was seeded 已售出. A NULL or blank state counts as unsold,
            // so i=77 (NULL) and i=9 (blank) are repriced while i=14 keeps 400.
            const bool gold = i % 5 != 0, unsold = i % 7 != 0 || i % 11 == 0;
            Row& row = items[table][zsh];
            const NDecimal jj = row["jj"];
            if (!gold || !unsold) {
                QCOMPARE(jj, NDecimal(Decimal(400)));  // other material or sold: as it was
                continue;
            }
            ++repriced;
            QCOMPARE(jj, Decimal::parse("452.35"));
            // The formula runs on the jj, weight and charges stored after the repricing. This way
            // each item's jg, sj and sy must match what pricing it alone would give at 452.35.
            const model::PriceResult want = byFormula(table, row);
            const NDecimal got[] = {row["jg"], row["sj"], row["sy"]};
            QCOMPARE(got[0], want.jg);
            QCOMPARE(got[1], want.sj);
            QCOMPARE(got[2], want.sy);
        }
        // The status reports the number of repriced items, checked against the count taken item by
        // item.
        QVERIFY(w->statusText().contains(QString::number(repriced)));
        QCOMPARE(queried("SELECT zsh FROM gj WHERE cl = '铂金' AND jj = 400 ORDER BY zsh"), platinumBefore);
    }

    void oneItemTooLargeChangesNothing() {
        // R10002 (i=2) is an unsold gold pendant, so the repricing must include it. Its huge xs
        // makes its result too large for its column.
        QCOMPARE(changeElsewhere("UPDATE gj SET xs = ? WHERE zsh = ?", {ColumnType::Decimal, ColumnType::Text},
                                 {dec("999999999"), str("R10002")}),
                 QString());
        const QStringList gj = snapshot("gj"), xql = snapshot("xql");
        setDayPrice("足金", "452.35", true);
        click(w, "repriceButton");
        QVERIFY2(lastMessage().contains(QStringLiteral("R10002")) && lastMessage().contains(QStringLiteral("超出")),
                 qPrintable(lastMessage()));
        QVERIFY(dialogs->questions.empty());  // refused before anything was asked
        QCOMPARE(snapshot("gj"), gj);
        QCOMPARE(snapshot("xql"), xql);
        // The day's price itself is not stored either.
        QCOMPARE(queried("SELECT jj FROM clmc WHERE mc = '足金'").value(0).toDouble(), 400.0);
    }

    // Another workstation changes the stock between the preview and the
    // operator's yes: the repricing stores nothing.
    void anItemChangedAfterThePreviewChangesNothing() {
        // Every change hits an item the repricing would take: R10002 and R10004 are unsold gold
        // pendants, R10003 is a gold inlaid item with a blank state, and R99999 is a new unsold
        // gold item.
        const struct {
            const char* what;
            const char* sql;
            std::vector<Value> params;
        } changes[] = {
            {"sold", "UPDATE gj SET sc = ? WHERE zsh = ?", {str("已售出"), str("R10002")}},
            {"weighed again", "UPDATE xql SET zl = ? WHERE zsh = ?", {dec("9.5"), str("R10003")}},
            {"price set", "UPDATE gj SET sj = ? WHERE zsh = ?", {dec("2"), str("R10004")}},
            {"received", "INSERT INTO gj (zsh, cl, sc) VALUES (?, ?, ?)", {str("R99999"), str("足金"), str("未售出")}},
        };
        for (const auto& change : changes) {
            struct ChangingDialogs : ScriptedDialogs {
                std::function<void()> onPreview;
                // The first question is the preview. Its hook is cleared by std::exchange before
                // running, so the change happens exactly once.
                bool question(QWidget* w, const QString& title, const QString& text) override {
                    if (onPreview) std::exchange(onPreview, nullptr)();
                    return ScriptedDialogs::question(w, title, text);
                }
            };
            dialogs.reset();
            auto changing = std::make_unique<ChangingDialogs>();
            QString changed;
            // Captures by reference, so it runs the current change during the click and leaves its
            // error in changed.
            changing->onPreview = [&] {
                std::vector<ColumnType> types;
                for (const Value& v : change.params) types.push_back(typeOf(v));
                changed = changeElsewhere(change.sql, types, change.params);
            };
            dialogs = std::move(changing);
            setDayPrice("足金", "452.35", true);
            click(w, "repriceButton");
            // Confirms the other workstation's change itself succeeded, so the refusal is due to
            // it.
            QVERIFY2(changed.isEmpty(), qPrintable(changed));
            QVERIFY2(lastMessage().contains(QStringLiteral("预览之后货品已有变动")), change.what);
            QCOMPARE(queried("SELECT jj FROM clmc WHERE mc = '足金'").value(0).toDouble(), 400.0);
            // No item has the day's price.
            QCOMPARE(queried("SELECT COUNT(*) FROM gj WHERE jj = 452.35").value(0).toInt() +
                         queried("SELECT COUNT(*) FROM xql WHERE jj = 452.35").value(0).toInt(),
                     0);
        }
    }

    void aPriceThatIsNoPriceIsRefused() {
        // Tries text, a negative price and a price with too many digits. Messages are cleared each
        // round so lastMessage belongs to this attempt.
        for (const char* bad : {"abc", "-1", "123456789012"}) {
            dialogs->messages.clear();
            setDayPrice("足金", bad, true);
            click(w, "savePricesButton");
            QVERIFY2(lastMessage().contains(QStringLiteral("不是有效的价格")), bad);
        }
        QCOMPARE(queried("SELECT jj FROM clmc WHERE mc = '足金'").value(0).toDouble(), 400.0);
    }
};

QTEST_MAIN(RepricingTest)
#include "test_repricing.moc"
