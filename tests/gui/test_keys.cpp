// The keyboard through the real windows: Enter presses the focused button,
// Esc closes a window (asking first about unsaved work) but never the
// launcher, Tab goes through the windows of ours in reading order down to
// the grid, F6 and Ctrl+Tab reach the grid of any window, and Enter in a
// search field searches. Beside them the small things an operator meets on
// the way: the three-way tag question, the status line of an empty search,
// the heading of a one-column code table and labels read by their text.
#include <QAccessible>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "app/win_main.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/screen.h"
#include "stock/tag_windows.h"
#include "stock/win_dmb.h"
#include "stock/win_kccx.h"
#include "stock/win_pd.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "tests/gui/test_supplement_support.h"
#include "tests/support/scenes.h"
#include "tests/support/tag_pdf.h"

using namespace vandra;
using namespace vandra::test;

namespace {

const char* const kNone = "没有符合条件的记录。";

void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w, key, modifiers);
    QCoreApplication::processEvents();
}

// The direct child of `window` that holds the focus.
QWidget* focusedControl(QWidget* window) {
    QWidget* w = QApplication::focusWidget();
    while (w && w->parentWidget() != window) w = w->parentWidget();
    return w;
}

template <class W>
W* opened() {
    auto* w = new W;
    w->openWindow();
    QApplication::setActiveWindow(w);
    return w;
}

Cells pendant(const char* zsh, const char* day) {
    return {{"zsh", str(zsh)}, {"jyrq", when(day)}, {"sc", str("未售出")}, {"mc", str("玉坠")}, {"sj", dec("300")}};
}

}  // namespace

class KeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedDialogs> dialogs;

    void closeAll() {
        dialogs->answers = {true, true, true};
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { ui::prepareScreen(); }
    void init() {
        connectFresh();
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup() {
        closeAll();
        dialogs.reset();
    }

    // Enter (either key) presses the focused button as Space does; with Ctrl it does not.
    void enterPressesTheFocusedButton() {
        QPointer<win_kccx> w = opened<win_kccx>();
        auto* search = child<QPushButton>(w, "searchButton");
        QSignalSpy clicked(search, &QPushButton::clicked);
        search->setFocus();
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int clicks;
        } cases[] = {{Qt::Key_Return, Qt::NoModifier, 1}, {Qt::Key_Enter, Qt::KeypadModifier, 1},
                     {Qt::Key_Space, Qt::NoModifier, 1}, {Qt::Key_Return, Qt::ControlModifier, 0}};
        for (const auto& c : cases) {
            clicked.clear();
            press(search, c.key, c.modifiers);
            QCOMPARE(clicked.count(), c.clicks);
        }
        QCOMPARE(w->statusText(), QString::fromUtf8(kNone));  // the search ran, on an empty stock

        // The window's own 返回, pressed with Enter, closes it.
        child<QPushButton>(w, "closeButton")->setFocus();
        press(child<QPushButton>(w, "closeButton"), Qt::Key_Return);
        QTRY_VERIFY(w.isNull());
    }

    // Esc closes a window from any of its fields; with unsaved work it asks
    // first, as closing does, and 否 keeps the window and the work. A cell
    // being edited takes Esc for itself; the launcher is closed only by 退出.
    void escapeClosesWindowsAskingAboutUnsavedWork() {
        QPointer<win_kccx> search = opened<win_kccx>();
        press(child<QLineEdit>(search, "nameField"), Qt::Key_Escape);
        QTRY_VERIFY(search.isNull());

        QCOMPARE(seed("gj", {pendant("G001", "2024-05-06 10:00:00")}), QString());
        QPointer<win_bcsj_gj> w = opened<win_bcsj_gj>();
        setRange(w, "2024-05-06", "2024-05-06");
        click(w, "cb_1");
        QCOMPARE(grid(w)->rowcount(), 1L);
        QCOMPARE(grid(w)->setitem(1, "sj", dec("999")), 1);
        QTableView* table = grid(w)->table();
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 1));
        table->edit(table->currentIndex());
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != table);
        press(editor, Qt::Key_Escape);  // ends the edit only
        QVERIFY(!w.isNull());
        QVERIFY(dialogs->questions.empty());

        dialogs->answers = {false};
        press(table, Qt::Key_Escape);
        QCOMPARE(dialogs->questions.back().text, QStringLiteral("有1行修改尚未存盘，放弃这些修改吗？"));
        QVERIFY(!w.isNull());
        QCOMPARE(grid(w)->modifiedCount(), 1L);
        dialogs->answers = {true};
        press(table, Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());

        QPointer<win_main> launcher = opened<win_main>();
        press(child<QPushButton>(launcher, "cb_1"), Qt::Key_Escape);
        QVERIFY(!launcher.isNull() && launcher->isVisible());
    }

    // The real three-way question: Esc answers 取消, the buttons their own.
    void tagQuestionEscapeCancels() {
        ui::setDialogs(nullptr);  // the real message box
        const struct {
            Qt::Key key;
            ui::Dialogs::Choice expected;
        } cases[] = {{Qt::Key_Escape, ui::Dialogs::Choice::Cancel},
                     {Qt::Key_Return, ui::Dialogs::Choice::No},  // 否 the default
                     {Qt::Key_Y, ui::Dialogs::Choice::Yes}};
        for (const auto& c : cases) {
            QTimer::singleShot(100, [key = c.key] {
                QWidget* box = QApplication::activeModalWidget();
                QVERIFY(qobject_cast<QMessageBox*>(box));
                if (key == Qt::Key_Y)
                    return qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                QTest::keyClick(box, key);
            });
            QCOMPARE(ui::askOrCancel(nullptr, QStringLiteral("只打印所选1行的标签吗？")), c.expected);
        }
        ui::setDialogs(dialogs.get());
    }

    // Tab in a window of ours: every control in reading order (line by line,
    // left to right), the grid last.
    void tabFollowsReadingOrderToTheGrid_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"win_kccx", "win_dmb", "win_pd", "win_bq", "win_bqsz"}) QTest::newRow(name) << name;
    }
    void tabFollowsReadingOrderToTheGrid() {
        QFETCH(QString, window);
        QWidget* w = nullptr;
        if (window == "win_kccx") w = opened<win_kccx>();
        if (window == "win_dmb") w = opened<win_dmb>();
        if (window == "win_pd") w = opened<win_pd>();
        if (window == "win_bq") w = opened<win_bq>();
        if (window == "win_bqsz") w = opened<win_bqsz>();
        auto* firstGrid = w->findChild<ui::DataGrid*>();
        // Start before the first control: the window itself.
        w->setFocus();
        QWidget* first = nullptr;
        QList<QWidget*> visited;
        for (int presses = 0; presses < 40; ++presses) {
            press(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Tab);
            QWidget* at = focusedControl(w);
            QVERIFY(at);
            if (at == first) break;  // round once
            if (!first) first = at;
            if (visited.isEmpty() || visited.back() != at) visited << at;
            if (firstGrid && at == firstGrid) break;  // Tab moves between the grid's cells from here
        }
        if (firstGrid) QCOMPARE(visited.back(), static_cast<QWidget*>(firstGrid));
        QStringList order;
        for (int i = 0; i < visited.size(); ++i) {
            order << visited[i]->objectName();
            if (i == 0) continue;
            const QRect before = visited[i - 1]->geometry(), now = visited[i]->geometry();
            const bool sameLine = now.top() <= before.center().y() && before.top() <= now.center().y();
            QVERIFY2(sameLine ? now.left() > before.left() : now.top() > before.top(), qPrintable(order.join(' ')));
        }
        const int focusable = int(std::count_if(w->children().begin(), w->children().end(), [](QObject* o) {
            auto* c = qobject_cast<QWidget*>(o);
            QWidget* t = c;
            while (t && t->focusProxy()) t = t->focusProxy();
            return t && (t->focusPolicy() & Qt::TabFocus) && c->isVisible();
        }));
        const int gridsPassedBy = std::max(0, int(w->findChildren<ui::DataGrid*>().size()) - 1);
        QVERIFY2(visited.size() >= focusable - gridsPassedBy, qPrintable(order.join(' ')));
    }

    // F6 and Ctrl+Tab take the focus to the grid, the next grid, and back to
    // where it was; the supplement windows' own tab order stays as it is.
    void gridReachedByShortcut() {
        QPointer<win_bcsj_xql> w = opened<win_bcsj_xql>();
        auto* from = child<QLineEdit>(w, "sle_jj");
        from->setFocus();
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_F6, Qt::NoModifier}, {Qt::Key_Tab, Qt::ControlModifier}}) {
            press(QApplication::focusWidget(), key, modifiers);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid(w)->table()));
            press(QApplication::focusWidget(), key, modifiers);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(from));
        }

        QPointer<win_pd> count = opened<win_pd>();
        auto* scan = child<QLineEdit>(count, "scanField");
        scan->setFocus();
        const QStringList expected{"missingGrid", "scanGrid", "scanField"};
        QStringList went;
        for (int i = 0; i < 3; ++i) {
            press(QApplication::focusWidget(), Qt::Key_F6);
            went << focusedControl(count)->objectName();
        }
        QCOMPARE(went, expected);
    }

    // Enter in any of the stock search's criteria searches; an empty or
    // reversed range says there is nothing, in both windows that search.
    void enterSearchesAndNothingFoundIsSaid() {
        QCOMPARE(seed("gj", {pendant("G001", "2024-05-06 10:00:00")}), QString());
        QPointer<win_kccx> w = opened<win_kccx>();
        const struct {
            const char *field, *text, *status;
        } cases[] = {
            {"nameField", "玉坠", "共找到1件。"},
            {"nameField", "手镯", kNone},
            {"fromDate", "2024-05-07", kNone},  // Enter in a date picker
            {"toDate", "2024-05-06", "共找到1件。"},
            {"numberField", "G001", "共找到1件。"},
        };
        for (const auto& c : cases) {
            for (const char* f : {"numberField", "nameField"}) child<QLineEdit>(w, f)->clear();
            for (const char* picker : {"fromDate", "toDate"}) setDateBound(w, picker, {});
            QWidget* field = child<QLineEdit>(w, c.field);
            if (field) {
                static_cast<QLineEdit*>(field)->setText(QString::fromUtf8(c.text));
            } else {
                setDateBound(w, c.field, QString::fromUtf8(c.text));
                field = child<QWidget>(w, c.field)->findChild<QDateTimeEdit*>();
            }
            field->setFocus();
            press(field, Qt::Key_Return);
            QVERIFY2(w->statusText() == QString::fromUtf8(c.status), c.field);
        }

        QPointer<win_bcsj_gj> s = opened<win_bcsj_gj>();
        const struct {
            const char *from, *to, *status;
        } ranges[] = {{"2024-05-07", "2024-05-09", kNone}, {"2024-05-06", "2024-05-06", ""},
                      {"2024-05-07", "2024-05-05", kNone}};
        for (const auto& r : ranges) {
            setRange(s, r.from, r.to);
            click(s, "cb_1");
            QCOMPARE(s->statusText(), QString::fromUtf8(r.status));
        }
    }

    // A code table of one column is headed with the table's name.
    void oneColumnCodeTableHeadedByItsName() {
        QPointer<win_dmb> w = opened<win_dmb>();
        auto* tables = child<QComboBox>(w, "tableList");
        const struct {
            int index;
            const char* heading;
        } cases[] = {{1, "含量"}, {2, "金名"}, {3, "品名"}, {0, "名称"}, {4, "厂名"}};
        for (const auto& c : cases) {
            tables->setCurrentIndex(c.index);
            QCOMPARE(grid(w)->table()->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(c.heading));
        }
    }

    // Every label of every window is read by its text, also once that text has
    // changed (the stock-take's result and counts start empty).
    void labelsReadByTheirText_data() {
        QTest::addColumn<int>("scene");
        for (size_t i = 0; i < scenes().size(); ++i) QTest::newRow(scenes()[i].name) << int(i);
    }
    void labelsReadByTheirText() {
        QFETCH(int, scene);
        QWidget* w = scenes()[size_t(scene)].open(*dialogs);
        int changed = 0;
        for (QLabel* label : w->findChildren<QLabel*>()) {
            if (!dynamic_cast<ui::StaticText*>(label)) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
            QVERIFY2(a && a->text(QAccessible::Name) == label->text(),
                     qPrintable(w->objectName() + "." + label->objectName()));
            changed += label->objectName() == "lastScanLabel" || label->objectName() == "countsLabel";
        }
        if (w->objectName() == "win_pd") QCOMPARE(changed, 2);
    }
};

QTEST_MAIN(KeysTest)
#include "test_keys.moc"
