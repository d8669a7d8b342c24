// Every text of the five windows fits where it is drawn. Each window is opened
// with realistic data (support/scenes.h), and every label, button, group
// caption, entry, list (closed and dropped down), date picker, grid header,
// grid cell and totals cell is measured with its font's metrics against the
// rectangle it is drawn in. A value that cannot fit must say so: a number
// shows "###", a text ends in "…", and the full value is its tooltip.
// CMake runs this program at scale 1.0, at 1.25 and 1.5 as 120 and 144 dpi
// (fonts and window units grow, fixed pixel margins do not), and at a device
// pixel ratio of 1.5.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

#include "tests/support/gui.h"
#include "tests/support/scenes.h"
#include "tests/support/testdb.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/grid/cellfit.h"
#include "runtime/ui/grid/gridmodel.h"
#include "runtime/ui/grid/totalsline.h"
#include "runtime/ui/screen.h"
#include "runtime/ui/units.h"

using namespace vandra;

namespace {

// What did not fit, one line per text: where, the text, the room it needs and the room it has.
class Misfits {
public:
    explicit Misfits(QString window) : window_(std::move(window)) {}

    void check(const QString& where, const QString& text, const QFont& font, const QRect& room) {
        const QFontMetrics fm(font);
        const QSize need(fm.horizontalAdvance(text), fm.height());
        if (need.width() <= room.width() && need.height() <= room.height()) return;
        add(where, QStringLiteral("“%1” needs %2×%3, has %4×%5")
                       .arg(text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height()));
    }
    void add(const QString& where, const QString& what) { lines_ << window_ + "/" + where + ": " + what; }
    const QStringList& lines() const { return lines_; }

private:
    QString window_;
    QStringList lines_;
};

// The tooltip a widget shows when the pointer rests at `at`.
QString tooltipAt(QWidget* widget, const QPoint& at) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A text shown shortened must say so ("###" for a number, "…" at the end of a
// text) and give the full value as its tooltip.
void checkShortened(Misfits& misfits, const QString& where, const QString& full, const QString& shown,
                    const QString& tooltip) {
    if (shown == full) return;
    const bool marked = shown == ui::grid::kNoRoom ||
                        (shown.endsWith(QChar(0x2026)) && full.startsWith(shown.chopped(1)));
    if (!marked) misfits.add(where, QStringLiteral("“%1” shown as “%2”").arg(full, shown));
    if (tooltip != full) misfits.add(where, QStringLiteral("“%1” shortened, tooltip “%2”").arg(full, tooltip));
}

void checkLabel(Misfits& misfits, QLabel* label) {
    const int m = label->margin();
    misfits.check(label->objectName(), label->text(), label->font(), label->contentsRect().adjusted(m, m, -m, -m));
}

void checkButton(Misfits& misfits, QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    misfits.check(button->objectName(), button->text(), button->font(), room);
}

void checkGroup(Misfits& misfits, ui::GroupBox* group) {
    const QRect title = group->titleRect();
    if (!group->rect().contains(title))
        misfits.add(group->objectName(), QStringLiteral("caption outside its frame"));
    misfits.check(group->objectName(), group->title(), group->font(), title);
}

// The room a line edit gives its text: inside its frame, text margins and the 2-pixel side margins.
QRect lineEditRoom(QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins text = edit->textMargins();
    return contents.adjusted(text.left() + 2, text.top(), -text.right() - 2, -text.bottom());
}

void checkEntry(Misfits& misfits, QLineEdit* edit) {
    misfits.check(edit->objectName(), edit->text(), edit->font(), lineEditRoom(edit));
}

void checkPicker(Misfits& misfits, QWidget* picker) {
    auto* edit = picker->findChild<QDateTimeEdit*>();
    auto* line = edit ? edit->findChild<QLineEdit*>() : nullptr;
    if (!line) return misfits.add(picker->objectName(), QStringLiteral("no date editor"));
    misfits.check(picker->objectName(), line->text(), line->font(), lineEditRoom(line));
}

// The closed box shows its chosen entry whole, or shortened with the entry as
// tooltip; dropped down, every entry fits its row.
void checkList(Misfits& misfits, ui::DropDownListBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const QString shown = list->shownText();
    misfits.check(list->objectName(), shown, list->font(), field.adjusted(1, 0, -1, 0));
    checkShortened(misfits, list->objectName(), list->currentText(), shown, list->toolTip());

    list->showPopup();
    QAbstractItemView* view = list->view();
    const int room = view->viewport()->width();
    for (int i = 0; i < list->count(); ++i) {
        const int need = view->sizeHintForIndex(list->model()->index(i, 0)).width();
        if (need > room)
            misfits.add(list->objectName() + QStringLiteral(" dropped down"),
                        QStringLiteral("“%1” needs %2, has %3").arg(list->itemText(i)).arg(need).arg(room));
    }
    list->hidePopup();
}

void checkHeader(Misfits& misfits, const QString& gridName, QTableView* table) {
    QHeaderView* header = table->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QString label = table->model()->headerData(c, Qt::Horizontal).toString();
        misfits.check(gridName + QStringLiteral(" header %1").arg(c), label, header->font(),
                      QRect(0, 0, header->sectionSize(c) - 2 * margin, header->height()));
    }
}

// Every cell: its text as drawn fits between the cell's text margins; a value
// shortened to fit shows the whole value as tooltip.
void checkCells(Misfits& misfits, const QString& gridName, QTableView* table) {
    auto* model = qobject_cast<ui::grid::GridModel*>(table->model());
    const int margin = ui::grid::cellTextMargin(table);
    const QFontMetrics fm(table->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        const bool number = model->resultColumn(c).type == ColumnType::Decimal;
        const int room = table->columnWidth(c) - 2 * margin;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex cell = model->index(r, c);
            const QString full = cell.data(Qt::DisplayRole).toString();
            const QString shown = ui::grid::fitCellText(full, number, fm, room);
            const QString where = gridName + QStringLiteral(" cell %1,%2").arg(r + 1).arg(c);
            misfits.check(where, shown, table->font(), QRect(0, 0, room, table->rowHeight(r)));
            if (shown == full) continue;
            table->scrollTo(cell);
            const QRect rect = table->visualRect(cell);
            checkShortened(misfits, where, full, shown, tooltipAt(table->viewport(), rect.center()));
        }
    }
}

void checkTotals(Misfits& misfits, const QString& gridName, ui::DataGrid* dw) {
    auto* totals = qobject_cast<ui::grid::TotalsLine*>(dw->totalsLine());
    auto* table = dw->table();
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        const QString full = totals->textUnder(c);
        if (full.isEmpty()) continue;
        table->scrollTo(table->model()->index(0, c));
        QCoreApplication::processEvents();
        const QString shown = totals->shownTextUnder(c);
        const QRect room = totals->textRect(c);
        const QString where = gridName + QStringLiteral(" total %1").arg(c);
        misfits.check(where, shown, totals->font(), room);
        checkShortened(misfits, where, full, shown, tooltipAt(totals, room.center()));
    }
}

QStringList misfitsOf(QWidget* window) {
    Misfits misfits(window->objectName());
    for (QWidget* w : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        if (auto* group = dynamic_cast<ui::GroupBox*>(w)) checkGroup(misfits, group);
        else if (auto* label = qobject_cast<QLabel*>(w)) checkLabel(misfits, label);
        else if (auto* button = qobject_cast<QPushButton*>(w)) checkButton(misfits, button);
        else if (auto* list = dynamic_cast<ui::DropDownListBox*>(w)) checkList(misfits, list);
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) checkEntry(misfits, edit);
        else if (auto* dw = dynamic_cast<ui::DataGrid*>(w)) {
            checkHeader(misfits, dw->objectName(), dw->table());
            checkCells(misfits, dw->objectName(), dw->table());
            checkTotals(misfits, dw->objectName(), dw);
        } else if (w->findChild<QDateTimeEdit*>()) checkPicker(misfits, w);
    }
    return misfits.lines();
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT
    test::SceneFixture f;

private slots:
    void initTestCase() {
        ui::prepareScreen();
        QStandardPaths::setTestModeEnabled(true);
        qInfo("logical dpi %.0f, device pixel ratio %.2f, window units scaled by %.2f",
              QGuiApplication::primaryScreen()->logicalDotsPerInch(),
              QGuiApplication::primaryScreen()->devicePixelRatio(), ui::dpiScale());
    }
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    void everyTextFits_data() {
        QTest::addColumn<int>("scene");
        for (size_t i = 0; i < test::scenes().size(); ++i) QTest::newRow(test::scenes()[i].name) << int(i);
    }
    void everyTextFits() {
        QFETCH(int, scene);
        QWidget* window = f.open(scene);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(f.dialogs->messages.empty());
        if (auto* dw = window->findChild<ui::DataGrid*>()) QVERIFY(dw->rowcount() > 0);
        const QStringList misfits = misfitsOf(window);
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
