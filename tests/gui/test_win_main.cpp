// The launcher window: layout in window units, centring, and the buttons that
// open the work windows.
#include <QtTest>

#include "admin/reports/win_bb.h"
#include "admin/reports/win_jrjj.h"
#include "app/f_window_center.h"
#include "tests/support/gui.h"
#include "tests/support/testdb.h"
#include "stock/tag_windows.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/units.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "reception/win_bsjs.h"
#include "stock/win_dmb.h"
#include "stock/win_kccx.h"
#include "app/win_main.h"
#include "stock/win_pd.h"
#include "sales/win_th.h"
#include "sales/win_xs.h"
#include "admin/win_czy.h"
#include "admin/win_czrz.h"
#include "admin/backup/win_restore.h"
#include "sales/win_xstj.h"
#include "reception/win_zsjs.h"

using namespace vandra;

namespace {

// A window wider than the offscreen screen (800 pixels).
class WideWindow : public ui::Window {
public:
    // Given 6000 window units of width so that, once converted to pixels, it is wider than the
    // screen; windowWiderThanTheScreenGetsANegativePosition uses it to push the centring offset
    // below zero.
    WideWindow() : ui::Window("wide") { setup("wide", 6000, 400); }
};

// Closes every top-level widget while a ScriptedDialogs is alive, so a window asking about unsaved
// rows gets its answer instead of blocking; processEvents then lets the pending close work run
// before the next test starts.
void closeAll() {
    test::ScriptedDialogs dropUnsaved;  // answers 是 when a window asks about unsaved rows
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::processEvents();
}

}  // namespace

// Each test opens windows through the ui::ref registry and leaves them open; cleanup closes them
// all, so every test starts with no window left over from the one before.
class WinMainTest : public QObject {
    Q_OBJECT
private slots:
    // The work windows read their code tables when they open.
    void initTestCase() { test::connectFresh(); }
    void cleanup() { closeAll(); }

    // Group frames and buttons are compared by geometry(), which is in the parent's coordinates;
    // the containment checks only mean "inside the frame" because the buttons are direct children
    // of the window, siblings of the group boxes, as the direct-children loop below also relies
    // on.
    void controlsHaveTheirCaptionsPlacesAndFonts() {
        win_main* w = ui::ref<win_main>().open();
        QCOMPARE(w->windowTitle(), QStringLiteral("数据接收程序"));
        struct Expect { const char* name; const char* text; };
        // Captions are compared exactly, so the blanks inside 退      出 are part of the expected
        // text.
        const Expect controls[] = {{"cb_5", "挂件类数据"}, {"cb_4", "镶嵌类数据"}, {"cb_3", "退      出"},
                                   {"cb_2", "导入钻石数据"}, {"cb_1", "导入宝石数据"}, {"cb_6", "代码表维护"},
                                   {"cb_7", "库存查询"}, {"cb_8", "打印标签"}, {"cb_9", "盘点"},
                                   {"cb_10", "销售"}};
        auto* gb1 = test::child<QGroupBox>(w, "gb_1");
        for (const auto& c : controls) {
            auto* b = test::child<QPushButton>(w, c.name);
            QVERIFY2(b, c.name);
            QCOMPARE(b->text(), QString::fromUtf8(c.text));
            QCOMPARE(b->font().family(), QStringLiteral("Arial"));
            QCOMPARE(b->font().pointSize(), 10);
        }
        // Each step's buttons stand inside their group's frame.
        for (const char* name : {"cb_1", "cb_2"})
            QVERIFY2(gb1->geometry().contains(test::child<QPushButton>(w, name)->geometry()), name);
        QCOMPARE(gb1->title(), QStringLiteral("第1步:导入数据"));
        QCOMPARE(gb1->font().weight(), QFont::Bold);
        QCOMPARE(test::child<QGroupBox>(w, "gb_2")->title(), QStringLiteral("第2步:补充数据"));
        // The stock group lies below everything else, its four buttons inside it on one row.
        auto* gb3 = test::child<QGroupBox>(w, "gb_3");
        QCOMPARE(gb3->title(), QStringLiteral("三、库存"));
        // Named once because these four are both left out of the above-the-stock-group check and
        // then checked for sharing one row inside gb_3.
        const QStringList stockButtons = {"cb_6", "cb_7", "cb_8", "cb_9"};
        // The management group and the status line lie below the stock group.
        auto* gb4 = test::child<QGroupBox>(w, "gb_4");
        QCOMPARE(gb4->title(), QStringLiteral("四、管理"));
        // QRect::bottom is top + height - 1, so a strictly greater top means the two frames share
        // no pixel row.
        QVERIFY(gb4->geometry().top() > gb3->geometry().bottom());
        const Expect management[] = {{"cb_11", "操作员"}, {"cb_12", "切换操作员"}, {"cb_13", "操作记录"},
                                     {"cb_14", "备份"}, {"cb_15", "恢复"}, {"cb_16", "报表"}};
        for (const auto& c : management) {
            auto* b = test::child<QPushButton>(w, c.name);
            QCOMPARE(b->text(), QString::fromUtf8(c.text));
            // Management buttons use 9 points, one less than the 10 points of the step buttons
            // checked above.
            QCOMPARE(b->font().pointSize(), 9);
            QVERIFY2(gb4->geometry().contains(b->geometry()), c.name);
        }
        QVERIFY(test::child<QLabel>(w, "st_status")->geometry().top() > gb4->geometry().bottom());
        // Every named direct child that starts above the management group, other than gb_3, its
        // four buttons and cb_10 on the same row, must end above gb_3's top; unnamed children are
        // skipped.
        for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!c->objectName().isEmpty() && c != gb3 && !stockButtons.contains(c->objectName()) &&
                c->objectName() != "cb_10" && c->geometry().top() < gb4->geometry().top())
                QVERIFY2(c->geometry().bottom() < gb3->geometry().top(), qPrintable(c->objectName()));
        for (const QString& name : stockButtons) {
            const QRect b = test::child<QPushButton>(w, qPrintable(name))->geometry();
            QVERIFY2(gb3->geometry().contains(b), qPrintable(name));
            // Equal tops with cb_6 put all four stock buttons on one row.
            QCOMPARE(b.top(), test::child<QPushButton>(w, "cb_6")->geometry().top());
        }
        // Selling stands beside the stock group, on its row.
        const QRect sell = test::child<QPushButton>(w, "cb_10")->geometry();
        // Selling starts to the right of the stock frame while its top matches cb_6, so it sits
        // beside the group rather than inside it.
        QVERIFY(sell.left() > gb3->geometry().right());
        QCOMPARE(sell.top(), test::child<QPushButton>(w, "cb_6")->geometry().top());
        // The controls of the two steps keep their places (window units as laid out before).
        const struct { const char* name; int x, y, w, h; } kept[] = {
            {"cb_1", 352, 228, 494, 112}, {"cb_2", 352, 460, 494, 112}, {"cb_3", 878, 744, 507, 112},
            {"cb_4", 1390, 224, 494, 112}, {"cb_5", 1390, 452, 494, 112}, {"st_1", 1769, 848, 466, 64}};
        // Only positions are compared, each converted from window units, e.g. cb_1 at (352, 228)
        // units must land at (unitsToPixelsX(352), unitsToPixelsY(228)).
        for (const auto& k : kept)
            QCOMPARE(test::child<QWidget>(w, k.name)->pos(), QPoint(ui::unitsToPixelsX(k.x), ui::unitsToPixelsY(k.y)));
        auto* st1 = test::child<QLabel>(w, "st_1");
        QCOMPARE(st1->text(), QStringLiteral("测试版2007年10月"));
        QCOMPARE(st1->font().pointSize(), 8);
        // Teal text colour, red 0, green 128, blue 128.
        QCOMPARE(st1->palette().color(QPalette::WindowText), QColor(0, 128, 128));
    }

    // Every control of every window lies wholly inside its window.
    void everyControlIsInsideItsWindow() {
        // Fifteen windows are opened at once and left for cleanup to close.
        QWidget* windows[] = {ui::ref<win_main>().open(), ui::ref<win_zsjs>().open(), ui::ref<win_bsjs>().open(),
                              ui::ref<win_bcsj_gj>().open(), ui::ref<win_bcsj_xql>().open(), ui::ref<win_dmb>().open(),
                              ui::ref<win_kccx>().open(), ui::ref<win_xs>().open(), ui::ref<win_th>().open(),
                              ui::ref<win_xstj>().open(), ui::ref<win_bb>().open(), ui::ref<win_jrjj>().open(),
                              ui::ref<win_czy>().open(), ui::ref<win_czrz>().open(), ui::ref<admin::win_restore>().open()};
        for (QWidget* w : windows) {
            const QRect inside = w->rect();
            for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Child windows such as dialogs and unnamed helper widgets are not checked.
                if (c->isWindow() || c->objectName().isEmpty()) continue;
                // rect() is in the window's own coordinates, the same ones a direct child's
                // geometry() uses.
                QVERIFY2(inside.contains(c->geometry()),
                         qPrintable(w->objectName() + "." + c->objectName()));
            }
        }
    }

    // The cases show the result is the difference of the two arguments halved and truncated toward
    // zero: 93 and 100 give -3.5, kept as -3 where flooring would give -4; 0 and 2354 give -1177.
    void centredOffsetTruncatesTowardZero() {
        const int cases[][3] = {{107, 100, 3}, {93, 100, -3}, {108, 100, 4}, {100, 100, 0}, {99, 100, 0}, {0, 2354, -1177}};
        for (const auto& c : cases) QCOMPARE(centeredOffset(c[0], c[1]), c[2]);
    }

    // Both the size check and the centre check use frameGeometry, so the frame counts toward the
    // stored size.
    void mainWindowOpensCentred() {
        win_main* w = ui::ref<win_main>().open();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The stored size is the whole window, frame included, as is its position.
        QCOMPARE(w->frameGeometry().size(), QSize(ui::unitsToPixelsX(2354), ui::unitsToPixelsY(1720)));
        const QPoint centre = w->frameGeometry().center();
        // Two pixels of slack cover the truncated halving and the rounding of units to pixels.
        QVERIFY(qAbs(centre.x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(centre.y() - screen.center().y()) <= 2);
    }

    // Centring a 6000-unit window on the 800-pixel screen must give it a negative x and must leave
    // repainting enabled afterwards.
    void windowWiderThanTheScreenGetsANegativePosition() {
        WideWindow w;
        w.show();
        f_window_center(w);
        QVERIFY(w.pos().x() < 0);
        QVERIFY(w.updatesEnabled());
    }

    void buttonsOpenTheWorkWindowsOnce() {
        // Kept alive for the whole test, as in closeAll, so any dialog raised while the work
        // windows open is answered by script.
        test::ScriptedDialogs dialogs;
        win_main* w = ui::ref<win_main>().open();
        test::child<QPushButton>(w, "cb_1")->click();
        test::child<QPushButton>(w, "cb_2")->click();
        test::child<QPushButton>(w, "cb_4")->click();
        test::child<QPushButton>(w, "cb_5")->click();
        test::child<QPushButton>(w, "cb_8")->click();
        test::child<QPushButton>(w, "cb_9")->click();
        test::child<QPushButton>(w, "cb_6")->click();
        test::child<QPushButton>(w, "cb_7")->click();
        test::child<QPushButton>(w, "cb_10")->click();
        test::child<QPushButton>(w, "cb_16")->click();
        QCOMPARE(ui::ref<win_xs>().get()->windowTitle(), QStringLiteral("销售"));
        QCOMPARE(ui::ref<win_bb>().get()->windowTitle(), QStringLiteral("报表"));
        QCOMPARE(ui::ref<win_dmb>().get()->windowTitle(), QStringLiteral("代码表维护"));
        QCOMPARE(ui::ref<win_kccx>().get()->windowTitle(), QStringLiteral("库存查询"));
        QVERIFY(ui::ref<win_bsjs>().isOpen());
        QVERIFY(ui::ref<win_bq>().isOpen());
        QVERIFY(ui::ref<win_pd>().isOpen());
        QCOMPARE(ui::ref<win_bq>().get()->windowTitle(), QStringLiteral("打印标签"));
        QCOMPARE(ui::ref<win_pd>().get()->windowTitle(), QStringLiteral("盘点"));
        QVERIFY(ui::ref<win_zsjs>().isOpen());
        QVERIFY(ui::ref<win_bcsj_xql>().isOpen());
        QVERIFY(ui::ref<win_bcsj_gj>().isOpen());
        QCOMPARE(ui::ref<win_bsjs>().get()->windowTitle(), QStringLiteral("宝石接收窗口"));
        QCOMPARE(ui::ref<win_zsjs>().get()->windowTitle(), QStringLiteral("钻石接收窗口"));
        QCOMPARE(ui::ref<win_bcsj_xql>().get()->windowTitle(), QStringLiteral("补充镶嵌类窗口"));
        QCOMPARE(ui::ref<win_bcsj_gj>().get()->windowTitle(), QStringLiteral("补充挂件类窗口"));
        win_zsjs* first = ui::ref<win_zsjs>().get();
        // Clicking cb_2 again while its window is open must return the same instance from the
        // registry.
        test::child<QPushButton>(w, "cb_2")->click();  // brings the open one forward
        QCOMPARE(ui::ref<win_zsjs>().get(), first);
        int zsjs = 0;
        // The comparison gives a bool, adding 1 for each top-level widget named win_zsjs; exactly
        // one must exist.
        for (QWidget* t : QApplication::topLevelWidgets()) zsjs += t->objectName() == "win_zsjs";
        QCOMPARE(zsjs, 1);
    }

    // Exit (cb_3) closes the launcher only; the diamond window opened from cb_2 stays visible
    // until closed by hand.
    void exitClosesOnlyTheMainWindow() {
        test::ScriptedDialogs dialogs;
        win_main* w = ui::ref<win_main>().open();
        test::child<QPushButton>(w, "cb_2")->click();
        test::child<QPushButton>(w, "cb_3")->click();
        QCoreApplication::processEvents();
        QVERIFY(!ui::ref<win_main>().isOpen());
        QVERIFY(ui::ref<win_zsjs>().isOpen());
        QVERIFY(ui::ref<win_zsjs>().get()->isVisible());
        ui::ref<win_zsjs>().get()->close();
        QCoreApplication::processEvents();
        // With no window of the program left, the application's event loop ends.
        for (QWidget* t : QApplication::topLevelWidgets()) QVERIFY(!t->isVisible());
        // The event loop is not run here, so the test checks the condition that ends it: no
        // visible top-level window and quitOnLastWindowClosed set.
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    }
};

// Creates the application object and runs each private slot, with initTestCase first and cleanup
// after every test.
QTEST_MAIN(WinMainTest)
#include "test_win_main.moc"
