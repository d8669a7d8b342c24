// The stock-take window on a real database, driven as the scanner drives it
// (characters typed into the number field, then Enter): every kind of scan,
// the missing list for each scope, and a count that goes on after its
// window is closed and after the program reconnects.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include "tests/gui/test_supplement_support.h"
#include "stock/win_pd.h"

using namespace vandra;
using namespace vandra::test;

namespace {

Cells item(const char* zsh, const char* sc) {
    Cells cells{{"zsh", str(zsh)}, {"jyrq", when("2024-05-06 10:00:00")}, {"sj", dec("100")}};
    if (sc) cells.push_back({"sc", str(sc)});
    return cells;
}

// Pendant items G1 (unsold), G2 (sold), G3 (state never set); inlaid items
// X1 (unsold), X2 (sold), X3 (unsold); and one number held by both tables.
QString seedStock() {
    QString failed = seed("gj", {item("G1", "未售出"), item("G2", "已售出"), item("G3", nullptr), item("BOTH", "未售出")});
    if (failed.isEmpty())
        failed = seed("xql", {item("X1", "未售出"), item("X2", "已售"), item("X3", "未售出"), item("BOTH", "未售出")});
    return failed;
}

QStringList column(const engine::DataView& dw, const char* name) {
    QStringList out;
    for (long row = 1; row <= dw.rowcount(); ++row)
        out << QString::fromStdString(dw.getitemstring(row, name).value_or("(null)"));
    return out;
}

}  // namespace

class WinPdTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;
    QPointer<win_pd> w;

    void openWindow() {
        w = new win_pd;
        w->openWindow();
    }
    void scan(const char* zsh) {
        auto* field = child<QLineEdit>(w, "scanField");
        QTest::keyClicks(field, QString::fromUtf8(zsh));
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString lastMessage() const { return dialogs->messages.empty() ? QString() : dialogs->messages.back().text; }
    QString last() { return child<QLabel>(w, "lastScanLabel")->text(); }
    QString counts() { return child<QLabel>(w, "countsLabel")->text(); }
    ui::DataGrid* dw(const char* name) { return child<ui::DataGrid>(w, name); }
    void closeCount(int scope) {
        child<QComboBox>(w, "rangeList")->setCurrentIndex(scope);
        click(w, "endCountButton");
    }

private slots:
    void init() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
        QCOMPARE(seedStock(), QString());
    }
    void cleanup() {
        delete w;
        dialogs.reset();
    }

    void eachScanIsShownAtOnceAndStored() {
        openWindow();
        const struct {
            const char *zsh, *shown, *code;
        } scans[] = {
            {"G1", "在库未售：G1", "1"},         {"G2", "已售出：G2", "2"},  {"G3", "在库未售：G3", "1"},
            {"X2", "已售出：X2", "2"},           {"NOPE-9", "无此证书：NOPE-9", "3"},
            {"G1", "重复扫描：G1", "4"},         {"BOTH", "挂件和镶嵌两表都有此证书号：BOTH", "5"},
            {"  X1 ", "在库未售：X1", "1"},  // blanks around a typed number do not count
        };
        QStringList codes;
        for (const auto& s : scans) {
            scan(s.zsh);
            QCOMPARE(last(), QString::fromUtf8(s.shown));
            codes << QString::fromUtf8(s.code);
        }
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(counts(), QStringLiteral("盘点1：已扫描8次，在库未售3，已售出2，无此证书1，重复扫描1，两表都有1"));
        QCOMPARE(column(dw("scanGrid")->view(), "jg"), codes);
        QCOMPARE(column(dw("scanGrid")->view(), "bm"),
                 QStringList({"gj", "gj", "gj", "xql", "(null)", "gj", "gj,xql", "xql"}));
        // Each scan was committed as it was made: another workstation sees them all.
        QCOMPARE(queried("SELECT zsh FROM pdmx ORDER BY xh"),
                 QStringList({"G1", "G2", "G3", "X2", "NOPE-9", "G1", "BOTH", "X1"}));
        // The list shows each scan as the database returned it on storing: a
        // fresh read of the count shows the same rows.
        engine::DataView& list = dw("scanGrid")->view();
        auto shown = [&] {
            QStringList all;
            for (const char* c : {"pdh", "xh", "zsh", "jg", "bm", "smsj"}) all << column(list, c);
            return all;
        };
        const QStringList added = shown();
        QCOMPARE(list.retrieve({Value(Decimal(1))}), 8L);
        QCOMPARE(shown(), added);
        QCOMPARE(dw("scanGrid")->modifiedCount(), 0L);

        // An empty line does nothing; a text too long for a certificate number is refused, not stored.
        scan("");
        scan("123456789012345678901");
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QVERIFY(dialogs->messages[0].text.contains(QStringLiteral("证书号最多20个字节")));
        QCOMPARE(dw("scanGrid")->rowcount(), 8L);
    }

    // Closing lists the unsold items of the scope never scanned; sold items
    // are not expected. Each count after a closed one is a new count, started
    // when the operator says so at its first scan.
    void missingItemsPerScope() {
        openWindow();
        const struct {
            int scope;
            QStringList missing;
        } cases[] = {
            {0, {"BOTH", "G3", "X3"}},  // all: pendant items first, then inlaid (BOTH appears once per table)
            {1, {"BOTH", "G3"}},
            {2, {"BOTH", "X3"}},
        };
        int number = 0;
        for (const auto& c : cases) {
            ++number;
            scan("G1");
            scan("X1");
            closeCount(c.scope);
            QCOMPARE(dialogs->questions.size(), size_t(2 * number - 1));  // a new count? and end it?
            QVERIFY(!w->countInProgress());
            QStringList missing = column(dw("missingGrid")->view(), "zsh");
            if (c.scope == 0) QCOMPARE(missing, QStringList({"BOTH", "G3", "BOTH", "X3"}));
            missing.removeDuplicates();
            missing.sort();
            QCOMPARE(missing, c.missing);
            QVERIFY2(last().startsWith(QStringLiteral("盘点") + QString::number(number) + QStringLiteral("已结束")),
                     qPrintable(last()));
        }
        QCOMPARE(queried("SELECT fw FROM pdb ORDER BY pdh"), QStringList({"全部", "挂件", "镶嵌"}));
        // A count is not closed without the operator's yes, and there is nothing to close now.
        click(w, "endCountButton");
        QCOMPARE(dialogs->messages.back().text, QStringLiteral("没有进行中的盘点。"));
        scan("G3");
        dialogs->answers = {false};
        closeCount(0);
        QVERIFY(w->countInProgress());
    }

    // A number typed in the other case finds its item and stores the item's
    // own number; a repeat is a repeat in either case. Two items whose
    // numbers differ only in case are each found when typed exactly, and a
    // number that could mean either is refused rather than guessed.
    void numbersMatchWithoutRegardToCase() {
        QCOMPARE(seed("gj", {item("ZS24050602", "未售出"), item("Ab1", "未售出"), item("aB1", "未售出")}), QString());
        openWindow();
        const struct {
            const char *typed, *shown;
        } scans[] = {
            {"zs24050602", "在库未售：ZS24050602"}, {"ZS24050602", "重复扫描：ZS24050602"},
            {"x1", "在库未售：X1"},                 {"g2", "已售出：G2"},
            {"both", "挂件和镶嵌两表都有此证书号：BOTH"}, {"nope", "无此证书：nope"},
            {"NOPE", "重复扫描：NOPE"},             {"Ab1", "在库未售：Ab1"},
            {"aB1", "在库未售：aB1"},
        };
        for (const auto& s : scans) {
            scan(s.typed);
            QCOMPARE(last(), QString::fromUtf8(s.shown));
        }
        QVERIFY2(dialogs->messages.empty(), qPrintable(lastMessage()));
        scan("ab1");
        QVERIFY2(lastMessage().contains(QStringLiteral("Ab1、aB1")), qPrintable(lastMessage()));
        QCOMPARE(queried("SELECT zsh FROM pdmx ORDER BY xh"),
                 QStringList({"ZS24050602", "ZS24050602", "X1", "G2", "BOTH", "nope", "NOPE", "Ab1", "aB1"}));
        closeCount(0);
        QCOMPARE(column(dw("missingGrid")->view(), "zsh"), QStringList({"G1", "G3", "X3"}));
    }

    // A scan after the end asks before starting a new count: 否 stores
    // nothing and keeps the ended count's lists; 是 starts the next count.
    void scanAfterTheEndAsksBeforeANewCount() {
        openWindow();
        scan("G1");
        closeCount(0);
        const QStringList missing = column(dw("missingGrid")->view(), "zsh");
        QCOMPARE(missing.size(), 5);
        dialogs->answers = {false};
        scan("X1");
        QCOMPARE(dialogs->questions.size(), size_t(2));
        QVERIFY2(dialogs->questions.back().text.contains(QStringLiteral("开始新的盘点吗")),
                 qPrintable(dialogs->questions.back().text));
        QCOMPARE(queried("SELECT zsh FROM pdmx"), QStringList({"G1"}));
        QCOMPARE(queried("SELECT pdh FROM pdb").size(), 1);
        QCOMPARE(column(dw("missingGrid")->view(), "zsh"), missing);
        QCOMPARE(column(dw("scanGrid")->view(), "zsh"), QStringList({"G1"}));
        QVERIFY(last().startsWith(QStringLiteral("盘点1已结束")));

        scan("X1");  // 是
        QCOMPARE(dialogs->questions.size(), size_t(3));
        QVERIFY(w->countInProgress() && w->countInProgress()->toPlainString() == "2");
        QCOMPARE(dw("missingGrid")->rowcount(), 0L);
        QCOMPARE(column(dw("scanGrid")->view(), "zsh"), QStringList({"X1"}));
        QCOMPARE(last(), QStringLiteral("在库未售：X1"));
    }

    // The missing list shown during a count is the items not scanned so far
    // in the chosen scope, follows the scans made here, and is what ending
    // the count then stores.
    void missingListDuringTheCount() {
        openWindow();
        click(w, "showMissingButton");
        QCOMPARE(lastMessage(), QStringLiteral("没有进行中的盘点。"));
        scan("G1");
        scan("x1");
        child<QComboBox>(w, "rangeList")->setCurrentIndex(1);
        click(w, "showMissingButton");
        QCOMPARE(column(dw("missingGrid")->view(), "zsh"), QStringList({"BOTH", "G3"}));
        child<QComboBox>(w, "rangeList")->setCurrentIndex(0);
        click(w, "showMissingButton");
        QCOMPARE(column(dw("missingGrid")->view(), "zsh"), QStringList({"BOTH", "G3", "BOTH", "X3"}));
        QVERIFY2(last().contains(QStringLiteral("到现在未盘到4件")), qPrintable(last()));
        QCOMPARE(queried("SELECT pdh FROM pdqs"), QStringList());  // only shown, not stored
        QVERIFY(w->countInProgress());
        scan("both");
        QCOMPARE(column(dw("missingGrid")->view(), "zsh"), QStringList({"G3", "X3"}));
        QCOMPARE(dw("missingGrid")->view().modifiedCount(), 0L);
        closeCount(0);
        QCOMPARE(column(dw("missingGrid")->view(), "zsh"), QStringList({"G3", "X3"}));
        QCOMPARE(queried("SELECT zsh FROM pdqs ORDER BY bm, zsh"), QStringList({"G3", "X3"}));
    }

    void countGoesOnAfterClosingTheWindowAndReconnecting() {
        openWindow();
        scan("G1");
        scan("G2");
        click(w, "closeButton");
        QTRY_VERIFY(w.isNull());

        openWindow();
        QCOMPARE(dw("scanGrid")->rowcount(), 2L);
        QVERIFY(counts().startsWith(QStringLiteral("盘点1：已扫描2次")));
        scan("G1");
        QCOMPARE(last(), QStringLiteral("重复扫描：G1"));
        delete w;

        // The program ends and starts again.
        sqlca().disconnect();
        QCOMPARE(sqlca().connect(), 0);
        openWindow();
        QCOMPARE(dw("scanGrid")->rowcount(), 3L);
        scan("G3");
        QCOMPARE(last(), QStringLiteral("在库未售：G3"));
        closeCount(1);
        QCOMPARE(column(dw("missingGrid")->view(), "zsh"), QStringList({"BOTH"}));
        QCOMPARE(queried("SELECT pdh FROM pdb").size(), 1);
    }

    // Another workstation closed the count meanwhile: this one is told, and nothing is stored twice.
    void countClosedElsewhereIsNotClosedAgain() {
        openWindow();
        scan("G1");
        QCOMPARE(changeElsewhere("UPDATE pdb SET jssj = kssj", {}, {}), QString());
        closeCount(0);
        QVERIFY2(lastMessage().contains(QStringLiteral("已经结束")), qPrintable(lastMessage()));
        QCOMPARE(queried("SELECT zsh FROM pdqs"), QStringList());
    }

    // Two workstations counting at once count into the one open count, and
    // a scan into a count closed elsewhere is not stored.
    void workstationsShareTheOpenCount() {
        openWindow();
        QPointer<win_pd> first = w;
        w = nullptr;
        openWindow();  // a second window stands for the other workstation
        std::swap(first, w);
        scan("G1");
        std::swap(first, w);
        scan("X1");
        QCOMPARE(queried("SELECT zsh FROM pdmx ORDER BY xh"), QStringList({"G1", "X1"}));
        QCOMPARE(queried("SELECT pdh FROM pdb").size(), 1);  // both scans went into the one count

        QCOMPARE(changeElsewhere("UPDATE pdb SET jssj = kssj", {}, {}), QString());
        scan("G3");
        QVERIFY2(lastMessage().contains(QStringLiteral("盘点1已经结束")), qPrintable(lastMessage()));
        QCOMPARE(queried("SELECT zsh FROM pdmx ORDER BY xh"), QStringList({"G1", "X1"}));
        scan("G3");
        QCOMPARE(last(), QStringLiteral("在库未售：G3"));
        QVERIFY(counts().startsWith(QStringLiteral("盘点2：已扫描1次")));
        delete first;
    }
};

QTEST_MAIN(WinPdTest)
#include "test_win_pd.moc"
