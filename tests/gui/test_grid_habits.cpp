// The spreadsheet habits of every grid, in the pendant supplement window on a
// real database: sorting by a click on a column label (numbers, dates, pinyin,
// stable, back to the fetched order) without touching the rows a save, the
// totals or a message see; Enter and Shift+Enter; find; copy and an
// all-or-nothing paste with its undo; the context menu; and column widths and
// window places remembered in the user's settings.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QtTest>

#include "runtime/ui/grid/frozenview.h"
#include "runtime/ui/grid/gridmodel.h"
#include "runtime/ui/grid/totalsline.h"
#include "runtime/ui/layout_memory.h"
#include "supplement/win_bcsj_gj.h"
#include "tests/gui/test_supplement_support.h"

using namespace vandra;
using namespace vandra::test;

namespace {

Cells item(const char* zsh, const char* mc, Value zl, const char* jyrq) {
    return {{"zsh", str(zsh)}, {"mc", str(mc)}, {"zl", std::move(zl)}, {"jyrq", when(jyrq)}, {"sc", str("未售出")}};
}

// Names whose pinyin order (阿 a, 白 bai, 陈 chen, 张 zhang) is not their code
// order; masses that sort wrongly as text; days that sort wrongly as shown
// (2024/3/10 before 2024/3/9); two equal masses and two equal names to show
// the sort is stable; one item without a mass.
QString seedItems() {
    return seed("gj", {item("A01", "张", dec("10"), "2024-03-10 08:00:00"),
                       item("A02", "阿", dec("9.5"), "2024-03-09 08:00:00"),
                       item("A03", "白", dec("100"), "2024-03-02 08:00:00"),
                       item("A04", "阿", Value(), "2024-03-20 08:00:00"),
                       item("A05", "陈", dec("10"), "2024-03-11 08:00:00")});
}

ui::grid::GridModel& modelOf(ui::DataGrid& grid) {
    return *qobject_cast<ui::grid::GridModel*>(grid.table()->model());
}

// The certificate numbers in the order the grid shows its rows.
QStringList shownOrder(ui::DataGrid& grid) {
    QStringList out;
    auto& model = modelOf(grid);
    const int zsh = model.columnOf("zsh");
    for (int row = 0; row < model.rowCount(); ++row) out << model.index(row, zsh).data().toString();
    return out;
}

QStringList split(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); }

void clickLabel(QTableView& view, int column) {
    QHeaderView* header = view.horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

}  // namespace

class GridHabitsTest : public QObject, SupplementFixture<win_bcsj_gj> {
    Q_OBJECT

    int column(const char* name) { return modelOf(*dw()).columnOf(name); }
    QModelIndex shownCell(const char* zsh, const char* name) {
        const int row = int(shownOrder(*dw()).indexOf(QString::fromLatin1(zsh)));
        return modelOf(*dw()).index(row, column(name));
    }
    long dataRowOf(const char* zsh) { return long(certificates(dw()->view()).indexOf(QString::fromLatin1(zsh))) + 1; }
    void openFetched() {
        QCOMPARE(seedItems(), QString());
        openWindow();
        QApplication::setActiveWindow(w);  // the keys of a window that has the keyboard
        fetch("2024-03-01", "2024-03-31");
        QCOMPARE(dw()->rowcount(), 5L);
        QCOMPARE(certificates(dw()->view()), split("A01 A02 A03 A04 A05"));
    }
    // Makes a cell the current one and the only one selected, whatever keys were held before.
    void point(const QModelIndex& cell) {
        dw()->table()->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    }
    // Opens the cell's editor as the operator does (F2) and types over its text.
    QLineEdit* typeInto(const QModelIndex& cell, const QString& typed) {
        point(cell);
        QTest::keyClick(dw()->table(), Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(dw()->table()->indexWidget(cell));
        if (edit) edit->setText(typed);
        return edit;
    }

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    // Each click on a label: ascending, descending, fetched order again.
    void labelClicksSortByTheColumnsType_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("ascending");
        QTest::addColumn<QString>("descending");
        // Equal masses (A01, A05) and names (A02, A04) keep their fetched order both ways; blanks go last.
        QTest::newRow("numbers") << "zl" << "A02 A01 A05 A03 A04" << "A03 A01 A05 A02 A04";
        QTest::newRow("pinyin") << "mc" << "A02 A04 A03 A05 A01" << "A01 A05 A03 A02 A04";
        QTest::newRow("dates") << "jyrq" << "A03 A02 A01 A05 A04" << "A04 A05 A01 A02 A03";
    }
    void labelClicksSortByTheColumnsType() {
        QFETCH(QString, column);
        QFETCH(QString, ascending);
        QFETCH(QString, descending);
        openFetched();
        const int c = this->column(column.toLatin1().constData());
        QTableView& table = *dw()->table();
        clickLabel(table, c);
        QCOMPARE(shownOrder(*dw()).join(' '), ascending);
        QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), c);
        QVERIFY(table.selectionModel()->selectedIndexes().isEmpty());  // a click sorts, it selects no column
        clickLabel(table, c);
        QCOMPARE(shownOrder(*dw()).join(' '), descending);
        clickLabel(table, c);
        QCOMPARE(shownOrder(*dw()).join(' '), QStringLiteral("A01 A02 A03 A04 A05"));
        QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), -1);
        // The data view never changed its order.
        QCOMPARE(certificates(dw()->view()), split("A01 A02 A03 A04 A05"));
    }

    // The frozen certificate column shows the same order, and a click on its label sorts too.
    void frozenColumnsFollowTheOrder() {
        openFetched();
        auto* frozen = dw()->table()->findChild<ui::grid::FrozenView*>();
        QVERIFY(frozen && frozen->isVisible());
        clickLabel(*dw()->table(), column("zl"));
        const QModelIndex second = modelOf(*dw()).index(1, column("zsh"));
        QCOMPARE(frozen->visualRect(second), dw()->table()->visualRect(second));
        QCOMPARE(frozen->model()->index(1, column("zsh")).data().toString(), QStringLiteral("A01"));
        clickLabel(*frozen, column("zsh"));  // now by certificate number, from the frozen label
        QCOMPARE(dw()->table()->horizontalHeader()->sortIndicatorSection(), column("zsh"));
        QCOMPARE(shownOrder(*dw()), split("A01 A02 A03 A04 A05"));
        clickLabel(*frozen, column("zsh"));
        QCOMPARE(shownOrder(*dw()), split("A05 A04 A03 A02 A01"));
    }

    // In a sorted grid a typed value lands in its own row, the row numbers of
    // messages and the vertical header are the rows' own, totals and the save
    // see the rows as fetched; a new fetch keeps the order chosen.
    void editsInASortedGridLandInTheirRows() {
        openFetched();
        auto* totals = static_cast<ui::grid::TotalsLine*>(dw()->totalsLine());
        const QString zlTotal = totals->textUnder(column("zl"));
        clickLabel(*dw()->table(), column("mc"));  // A02 A04 A03 A05 A01
        QCOMPARE(totals->textUnder(column("zl")), zlTotal);
        const QModelIndex a03 = shownCell("A03", "jj");
        QCOMPARE(a03.row(), 2);
        QCOMPARE(dw()->table()->model()->headerData(2, Qt::Vertical).toLongLong(), 3LL);  // A03 is row 3
        QCOMPARE(dw()->table()->model()->headerData(0, Qt::Vertical).toLongLong(), 2LL);  // A02 is row 2

        QLineEdit* edit = typeInto(a03, QStringLiteral("123.5"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(number(dataRowOf("A03"), "jj"), QStringLiteral("123.5"));
        QCOMPARE(number(dataRowOf("A05"), "jj"), QStringLiteral("(null)"));
        QCOMPARE(dw()->rowOf(dw()->table()->currentIndex()), dataRowOf("A05"));  // Enter moved down the shown rows
        QVERIFY(totals->textUnder(column("jj")).startsWith(QStringLiteral("123.5")));

        // A refused value names the row by its own number (A01 is row 1, shown last).
        edit = typeInto(shownCell("A01", "jj"), QStringLiteral("abc"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(dialogs->messages.size(), size_t(1));
        QVERIFY2(dialogs->messages[0].text.startsWith(QStringLiteral("第1行")), qPrintable(dialogs->messages[0].text));
        QCOMPARE(dw()->rowOf(dw()->table()->currentIndex()), 1L);  // refused: the cell stays current

        click(w, "cb_5");
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QCOMPARE(storedNumber("gj", "A03", "jj"), QStringLiteral("123.5"));
        QCOMPARE(stored("gj", "A05", "jj"), std::nullopt);

        fetch("2024-03-01", "2024-03-31");
        QCOMPARE(shownOrder(*dw()), split("A02 A04 A03 A05 A01"));
    }

    // Enter stays the grid's even where the window gives Enter a meaning of its own.
    void enterMovesDownAndShiftEnterUp() {
        openFetched();
        QTableView* table = dw()->table();
        int windowEnters = 0;
        auto* windowEnter = new QShortcut(QKeySequence(Qt::Key_Return), w);
        connect(windowEnter, &QShortcut::activated, [&windowEnters] { ++windowEnters; });
        QLineEdit* edit = typeInto(modelOf(*dw()).index(1, column("fy")), QStringLiteral("7"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(table->currentIndex().row(), 2);
        QCOMPARE(table->currentIndex().column(), column("fy"));
        QCOMPARE(number(2, "fy"), QStringLiteral("7"));

        edit = typeInto(table->currentIndex(), QStringLiteral("8"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QTRY_COMPARE(table->currentIndex().row(), 1);
        QCOMPARE(number(3, "fy"), QStringLiteral("8"));

        // Without an editor open, Enter only moves; at the last row it stays.
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(table->currentIndex().row(), 2);
        QTest::keyClick(table, Qt::Key_Enter, Qt::ShiftModifier);
        QCOMPARE(table->currentIndex().row(), 1);
        point(modelOf(*dw()).index(4, column("fy")));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(table->currentIndex().row(), 4);
        QVERIFY(!table->indexWidget(table->currentIndex()));
        QCOMPARE(windowEnters, 0);
    }

    void ctrlFFindsNextPreviousAndWraps() {
        openFetched();
        QTableView* table = dw()->table();
        point(modelOf(*dw()).index(0, 0));
        QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
        auto* text = child<QLineEdit>(w, "find_text");
        auto* status = child<QLabel>(w, "find_status");
        QVERIFY(text && text->isVisible() && text->hasFocus());

        QTest::keyClicks(text, QStringLiteral("a0"));  // certificate numbers, letter case ignored
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(table->currentIndex(), shownCell("A02", "zsh"));
        click(w, "find_next");
        QCOMPARE(table->currentIndex(), shownCell("A03", "zsh"));
        QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(table->currentIndex(), shownCell("A02", "zsh"));
        click(w, "find_previous");
        QCOMPARE(table->currentIndex(), shownCell("A01", "zsh"));
        click(w, "find_previous");  // before the first: from the end
        QCOMPARE(table->currentIndex(), shownCell("A05", "zsh"));
        QVERIFY(status->text().contains(QStringLiteral("从末尾")));

        // Text as the cells show it, in the order shown.
        clickLabel(*table, column("mc"));
        text->setText(QStringLiteral("陈"));
        click(w, "find_next");
        QCOMPARE(table->currentIndex(), shownCell("A05", "mc"));
        QCOMPARE(status->text(), QString());

        text->setText(QStringLiteral("翡翠"));
        click(w, "find_next");
        QCOMPARE(status->text(), QStringLiteral("找不到“翡翠”。"));
        QCOMPARE(table->currentIndex(), shownCell("A05", "mc"));
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!text->isVisible());
        QVERIFY(dialogs->messages.empty());
    }

    // Rows in the order shown, columns by tabs; a ragged selection leaves its gaps empty.
    void ctrlCCopiesTheSelectedCellsAsTabSeparatedText() {
        openFetched();
        QTableView* table = dw()->table();
        clickLabel(*table, column("zl"));  // A02 A01 A05 A03 A04
        auto& model = modelOf(*dw());
        const QItemSelection block(model.index(0, column("zsh")), model.index(2, column("zl")));
        table->selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
        table->selectionModel()->setCurrentIndex(model.index(0, 0), QItemSelectionModel::NoUpdate);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 3);
        const char* expected[][2] = {{"A02", "9.5"}, {"A01", "10"}, {"A05", "10"}};
        for (int i = 0; i < 3; ++i) {
            const QStringList fields = lines[i].split('\t');
            QCOMPARE(fields.size(), column("zl") + 1);
            QCOMPARE(fields[0], QString::fromLatin1(expected[i][0]));
            QCOMPARE(Decimal::parse(fields.last().toStdString()), Decimal::parse(expected[i][1]));  // a number as typed
        }
        QCOMPARE(lines[0].split('\t')[1], QStringLiteral("阿"));

        table->selectionModel()->select(model.index(3, column("zsh")), QItemSelectionModel::ClearAndSelect);
        table->selectionModel()->select(model.index(4, column("mc")), QItemSelectionModel::Select);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A03\t\n\t阿"));
    }

    // Down from the current cell, into the selected rows, one value into many;
    // a refused value or a wrong shape stores nothing and names the problem.
    void ctrlVPastesAColumnAllOrNothing() {
        openFetched();
        QTableView* table = dw()->table();
        auto& model = modelOf(*dw());
        auto paste = [&](const QString& text) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        };
        auto fees = [&] {
            QStringList out;
            for (long row = 1; row <= 5; ++row) out << number(row, "fy");
            return out.join(' ');
        };
        point(model.index(1, column("fy")));
        paste(QStringLiteral("1.5\r\n2.5\r\n3.5\r\n"));  // as a spreadsheet copies a column
        QCOMPARE(fees(), QStringLiteral("(null) 1.5 2.5 3.5 (null)"));
        QVERIFY(dialogs->messages.empty());

        const struct {
            const char* text;
            const char* said;
        } refused[] = {
            {"4\n四\n6", "第3行“费用”：“四”不是数字"},
            {"1\n2\n3\n4\n5", "往下只有4行"},
            {"1\t2", "一次只能粘贴一列"},
        };
        for (const auto& r : refused) {
            dialogs->messages.clear();
            point(model.index(1, column("fy")));
            paste(QString::fromUtf8(r.text));
            QCOMPARE(dialogs->messages.size(), size_t(1));
            QVERIFY2(dialogs->messages[0].text.contains(QString::fromUtf8(r.said)), qPrintable(dialogs->messages[0].text));
            QCOMPARE(fees(), QStringLiteral("(null) 1.5 2.5 3.5 (null)"));
        }

        // One value into every selected row of the column; in a sorted grid, the rows as shown.
        dialogs->messages.clear();
        clickLabel(*table, column("zl"));  // A02 A01 A05 A03 A04
        point(model.index(0, column("fy")));
        table->selectionModel()->select(QItemSelection(model.index(0, column("fy")), model.index(1, column("fy"))),
                                        QItemSelectionModel::ClearAndSelect);
        paste(QStringLiteral("9"));
        QCOMPARE(fees(), QStringLiteral("9 9 2.5 3.5 (null)"));
        point(model.index(2, column("fy")));  // A05, then A03 below it
        paste(QStringLiteral("5\n3"));
        QCOMPARE(fees(), QStringLiteral("9 9 3 3.5 5"));

        dialogs->messages.clear();
        point(model.index(0, column("zsh")));
        paste(QStringLiteral("B01"));
        QCOMPARE(dialogs->messages.size(), size_t(1));
        QVERIFY(dialogs->messages[0].text.contains(QStringLiteral("“证书号”列不能修改")));
        QCOMPARE(certificates(dw()->view()), split("A01 A02 A03 A04 A05"));
    }

    // Ctrl+Z takes back the grid's last paste; once the rows changed otherwise
    // the key is the window's again (its undo of a whole-column replace).
    void ctrlZUndoesThePasteAndLeavesTheWindowsUndoAlone() {
        openFetched();
        QTableView* table = dw()->table();
        point(modelOf(*dw()).index(0, column("fy")));
        QApplication::clipboard()->setText(QStringLiteral("1\n2"));
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(number(2, "fy"), QStringLiteral("2"));
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(number(1, "fy"), QStringLiteral("(null)"));
        QCOMPARE(number(2, "fy"), QStringLiteral("(null)"));
        QVERIFY(!dw()->isModified(1) && !dw()->isModified(2));

        // Paste, then the window replaces a column: Ctrl+Z undoes the replace, the paste stays.
        point(modelOf(*dw()).index(0, column("fy")));
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        control<QLineEdit>("sle_xs")->setText(QStringLiteral("1.8"));
        click(w, "cb_xs");
        QCOMPARE(number(5, "xs"), QStringLiteral("1.8"));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(number(5, "xs"), QStringLiteral("(null)"));
        QCOMPARE(number(2, "fy"), QStringLiteral("2"));

        // A saved paste is not undone: the rows stay as stored.
        QApplication::clipboard()->setText(QStringLiteral("5\n6"));
        point(modelOf(*dw()).index(0, column("fy")));
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        click(w, "cb_5");
        QCOMPARE(storedNumber("gj", "A02", "fy"), QStringLiteral("6"));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(number(1, "fy"), QStringLiteral("5"));
        QCOMPARE(number(2, "fy"), QStringLiteral("6"));
        QVERIFY(!dw()->isModified(1) && !dw()->isModified(2));
        QVERIFY(dialogs->messages.empty());
    }

    void contextMenuOffersCopyPasteFindSortAndExport() {
        openFetched();
        std::unique_ptr<QMenu> menu(dw()->contextMenu(column("zl")));
        QStringList texts;
        QMenu* sorting = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            texts << action->text();
            if (action->menu()) sorting = action->menu();
        }
        QCOMPARE(texts, QStringList({"复制", "粘贴", "查找…", "排序", "导出…"}));
        QCOMPARE(menu->actions().last()->objectName(), QStringLiteral("act_export"));
        QVERIFY(sorting);
        QCOMPARE(sorting->actions().size(), 3);
        sorting->actions()[1]->trigger();  // 降序
        QCOMPARE(shownOrder(*dw()), split("A03 A01 A05 A02 A04"));
        QCOMPARE(dw()->table()->horizontalHeader()->sortIndicatorSection(), column("zl"));
        menu.reset(dw()->contextMenu(column("zl")));
        for (QAction* action : menu->actions())
            if (action->menu()) action->menu()->actions()[2]->trigger();  // 取消排序
        QCOMPARE(shownOrder(*dw()), split("A01 A02 A03 A04 A05"));
    }

    // Widths and the window's place come back when they fit the screen, and not otherwise.
    void widthsAndWindowPlaceAreRemembered() {
        openFetched();
        const QRect room = w->screen()->availableGeometry();
        const std::string definition = dw()->def().name;
        const int mc = column("mc");
        const int laidOutWidth = dw()->table()->columnWidth(column("mc"));
        const QSize laidOutSize = w->size();
        const QRect place(room.topLeft() + QPoint(13, 17), QSize(room.width() / 2, room.height() / 2));
        QTest::qWait(0);
        w->resize(place.size());
        w->move(place.topLeft());
        dw()->table()->horizontalHeader()->resizeSection(column("mc"), laidOutWidth + 37);
        w->close();
        QTRY_VERIFY(!w);

        openWindow();
        QTRY_COMPARE(w->size(), place.size());
        QCOMPARE(w->frameGeometry().topLeft(), place.topLeft());
        QCOMPARE(dw()->table()->columnWidth(column("mc")), laidOutWidth + 37);
        w->close();
        QTRY_VERIFY(!w);

        // Left partly off the screen (another monitor, since unplugged), or wider than it.
        ui::rememberPlace(QStringLiteral("win_bcsj_gj"), QRect(room.right() - 50, room.top() + 10, 400, 300));
        std::vector<int> widths = ui::rememberedWidths("win_bcsj_gj", "dw_1", definition);
        QVERIFY(!widths.empty());
        widths[size_t(mc)] = room.width() + 1;
        ui::rememberWidths("win_bcsj_gj", "dw_1", definition, widths);
        openWindow();
        QTest::qWait(50);
        QCOMPARE(w->size(), laidOutSize);
        QCOMPARE(dw()->table()->columnWidth(column("mc")), laidOutWidth);
    }

    // Sorting and searching 100,000 rows: sort keys are read once, the rows are not copied.
    void sortsAHundredThousandRows() {
        const long kRows = 100000;
        QCOMPARE(changeElsewhere("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                     std::to_string(kRows) +
                                     ") INSERT INTO gj (zsh, mc, jj, zl, jyrq, sc) "
                                     "SELECT 'R' || (100000 + i), CASE i % 4 WHEN 0 THEN ? WHEN 1 THEN ? WHEN 2 "
                                     "THEN ? ELSE ? END, (i * 7919) % 100003, 1.5, ?, 'x' FROM n",
                                 {ColumnType::Text, ColumnType::Text, ColumnType::Text, ColumnType::Text,
                                  ColumnType::DateTime},
                                 {str("张"), str("阿"), str("白"), str("陈"), when("2024-03-01 12:00:00")}),
                 QString());
        openWindow();
        fetch("2024-03-01", "2024-03-01");
        QCOMPARE(dw()->rowcount(), kRows);
        auto& model = modelOf(*dw());
        QElapsedTimer timer;
        timer.start();
        clickLabel(*dw()->table(), column("jj"));
        const qint64 numbers = timer.restart();
        clickLabel(*dw()->table(), column("mc"));
        const qint64 texts = timer.restart();
        QApplication::setActiveWindow(w);
        QTest::keyClick(dw()->table(), Qt::Key_F, Qt::ControlModifier);
        child<QLineEdit>(w, "find_text")->setText(QStringLiteral("翡翠"));
        timer.restart();
        click(w, "find_next");  // every cell read once
        const qint64 notFound = timer.restart();
        QCOMPARE(child<QLabel>(w, "find_status")->text(), QStringLiteral("找不到“翡翠”。"));
        qInfo("%ld rows on %s: sort by number %lld ms, by pinyin %lld ms, find nothing %lld ms", kRows, driverName(),
              numbers, texts, notFound);
        QCOMPARE(model.index(0, column("mc")).data().toString(), QStringLiteral("阿"));
        QCOMPARE(model.index(int(kRows) - 1, column("mc")).data().toString(), QStringLiteral("张"));
        // Within one name the rows keep their fetched order: the sort is stable.
        QVERIFY(dw()->rowOf(model.index(0, 0)) < dw()->rowOf(model.index(1, 0)));
        clickLabel(*dw()->table(), column("jj"));
        for (int row = 1; row < 2000; ++row)
            QVERIFY(dw()->getitemdecimal(dw()->rowOf(model.index(row - 1, 0)), "jj") <=
                    dw()->getitemdecimal(dw()->rowOf(model.index(row, 0)), "jj"));
    }
};

QTEST_MAIN(GridHabitsTest)
#include "test_grid_habits.moc"
