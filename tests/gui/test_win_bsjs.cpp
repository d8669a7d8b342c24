// The gemstone reception window: its controls, the grid bound to sqlca, and
// the save of decimal masses, with the CONNECT it issues before each save.
#include <QStandardPaths>
#include <QtTest>

#include "tests/support/gui.h"
#include "tests/gui/test_reception_support.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/units.h"
#include "reception/win_bsjs.h"

using namespace vandra;

namespace {

// One line of a gemstone file: 15 fields, category last.
std::string gemstone(const std::string& zsh, const std::string& jdjg, const std::string& zl, const std::string& syh,
                     const std::string& jyrq = "2024-06-01 09:15:00") {
    // Fields are joined with a tab between each pair and none at either end. An empty field, as in
    // the empty zl of B003, therefore leaves two adjacent tabs and does not shift later fields.
    // The twelfth field is "Q" plus zsh, so it differs on every line.
    const std::vector<std::string> fields = {"1", zsh, jdjg, zl, "椭圆形", "红色", "未检出", "可见色带", "",
                                             "王明", "李华", "Q" + zsh, jyrq, "D:/相片", syh};
    std::string line;
    for (const auto& f : fields) line += (line.empty() ? "" : "\t") + f;
    return line;
}

}  // namespace

class WinBsjsTest : public QObject {
    Q_OBJECT

    win_bsjs* w = nullptr;
    std::unique_ptr<test::ScriptedDialogs> dialogs;

    ui::DataGrid* grid() { return test::child<ui::DataGrid>(w, "dw_1"); }
    void receive(const QString& path) {
        dialogs->chooseFile(path);
        test::child<QPushButton>(w, "cb_1")->click();
    }
    // Each save starts with no recorded messages and returns their texts in order. A message whose
    // title is not 提示： is preceded by its title, so an unexpected title makes the comparison fail.
    QStringList save() {
        dialogs->messages.clear();
        test::child<QPushButton>(w, "cb_2")->click();
        QStringList out;
        for (const auto& m : dialogs->messages) {
            if (m.title != QStringLiteral("提示：")) out << QStringLiteral("（标题：%1）").arg(m.title);
            out << m.text;
        }
        return out;
    }

private slots:
    // Test mode points the standard locations at test directories for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        test::connectFresh();
        dialogs = std::make_unique<test::ScriptedDialogs>();
        w = new win_bsjs;
        w->openWindow();
    }

    // Pending events are processed after closing, so the window finishes closing while the
    // scripted dialogs still exist.
    void cleanup() {
        if (w) w->close();
        QCoreApplication::processEvents();
        dialogs.reset();
    }

    void controlsHaveTheirCaptionsAndTheGridIsBound() {
        QCOMPARE(w->windowTitle(), QStringLiteral("宝石接收窗口"));
        const std::pair<const char*, const char*> captions[] = {
            {"cb_3", "退    出"}, {"cb_2", "数据存盘"}, {"cb_1", "接收数据"}};
        for (const auto& [name, text] : captions) QCOMPARE(test::child<QPushButton>(w, name)->text(), QString::fromUtf8(text));
        QCOMPARE(test::child<QPushButton>(w, "cb_1")->geometry(),
                 QRect(ui::unitsToPixelsX(37), ui::unitsToPixelsY(16), ui::unitsToPixelsX(402), ui::unitsToPixelsY(100)));
        QCOMPARE(grid()->def().name, std::string("datawin_bs"));
        QCOMPARE(grid()->view().transobject(), &sqlca());
    }

    void decimalMassesAreStoredExactlyAndANullMassAsNull() {
        // B001 has category 挂件 and goes to gj, while B002 and B003 have 镶嵌 and go to xql. The mass
        // 0.0005 must come back exactly, and B003's empty mass must be stored as null.
        receive(test::writeCertificateFile("bs", "bs.txt",
                                           {gemstone("B001", "红宝石", "1.5", "挂件"),
                                            gemstone("B002", "蓝宝石", "0.0005", "镶嵌"),
                                            gemstone("B003", "祖母绿", "", "镶嵌")}));
        QCOMPARE(grid()->rowcount(), 3L);
        QCOMPARE(save(), QStringList{QStringLiteral("共存入3条记录。")});
        const auto gj = test::storedItems("gj");
        QCOMPARE(gj.size(), size_t(1));
        QCOMPARE(gj[0].name.value_or(""), std::string("红宝石"));
        QVERIFY(gj[0].zl == Decimal::parse("1.5"));
        QCOMPARE(gj[0].sc.value_or(""), std::string("未售出"));
        QCOMPARE(gj[0].jyrq.value_or(""), std::string("2024-06-01 09:15:00"));
        const auto xql = test::storedItems("xql");
        QCOMPARE(xql.size(), size_t(2));
        QVERIFY(xql[0].zl == Decimal::parse("0.0005"));
        QVERIFY(!xql[1].zl);
    }

    void anUnknownCategoryEndsTheSave() {
        receive(test::writeCertificateFile("bs", "bs.txt",
                                           {gemstone("B001", "红宝石", "1.5", "挂件"), gemstone("B002", "蓝宝石", "1", "项链"),
                                            gemstone("B003", "祖母绿", "2", "镶嵌")}));
        // Row 2 has category 项链, which is refused. Row 1 is saved and the save stops there, so
        // B003 on row 3 never reaches xql.
        QCOMPARE(save(), (QStringList{QStringLiteral("第2行数据类型错误"), QStringLiteral("共存入1条记录。\n第2行起未存入。")}));
        QVERIFY(test::storedNumbers("xql").empty());
    }

    void theSaveConnectsAgainWhenTheConnectionWasClosed() {
        receive(test::writeCertificateFile("bs", "a.txt", {gemstone("B001", "红宝石", "1.5", "挂件")}));
        QCOMPARE(save(), QStringList{QStringLiteral("共存入1条记录。")});
        // A second save on the open connection, and one after the connection was lost.
        receive(test::writeCertificateFile("bs", "b.txt", {gemstone("B002", "蓝宝石", "1", "镶嵌")}));
        // The grid still holds B001 from the earlier receive, so row 1 is refused as existing and
        // only B002 is stored.
        QCOMPARE(save(), QStringList{QStringLiteral("共存入1条记录。\n未能存入1条：\n第1行：编号已存在：B001")});
        // The third save must still store B003 after the disconnect, because the window connects
        // again before saving.
        sqlca().disconnect();
        receive(test::writeCertificateFile("bs", "c.txt", {gemstone("B003", "祖母绿", "2", "镶嵌")}));
        QCOMPARE(save(), QStringList{QStringLiteral(
                             "共存入1条记录。\n未能存入2条：\n第1行：编号已存在：B001\n第2行：编号已存在：B002")});
        // B001 went to gj, so xql holds only B002 and B003.
        QCOMPARE(test::storedNumbers("xql"), (std::vector<std::string>{"B002", "B003"}));
    }
};

QTEST_MAIN(WinBsjsTest)
#include "test_win_bsjs.moc"
