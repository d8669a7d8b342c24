// Room to work: a work window made larger, or maximised, gives all the extra
// room to its grid; every other control keeps its place and size. Made small
// again, the window shows its grid as laid out.
#include <QtTest>

#include "runtime/ui/data_grid.h"

#include "tests/support/gui.h"
#include "tests/support/scenes.h"
#include "tests/support/testdb.h"
#include "runtime/ui/screen.h"

using namespace vandra;

namespace {

using Places = std::map<QString, QRect>;

Places placesOf(QWidget* window) {
    Places places;
    for (QWidget* w : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        places[w->objectName() + QLatin1Char('@') + QString::number(quintptr(w), 16)] = w->geometry();
    return places;
}

// The controls whose place or size differs, with both.
QStringList moved(const Places& before, const Places& after, const QString& except) {
    QStringList out;
    for (const auto& [name, rect] : before)
        if (!name.startsWith(except + QLatin1Char('@')) && after.at(name) != rect)
            out << name.section(QLatin1Char('@'), 0, 0);
    return out;
}

// The grid that takes the extra room: dw_1 in the windows of the two steps,
// elsewhere the grid that asks for it (the stock-take's scans), or the only grid.
QWidget* growingGrid(QWidget* window) {
    if (auto* named = window->findChild<QWidget*>(QStringLiteral("dw_1"))) return named;
    const auto grids = window->findChildren<ui::DataGrid*>();
    for (ui::DataGrid* grid : grids)
        if (grid->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding) return grid;
    return grids.value(0);
}
QRect gridPlace(QWidget* window) { return growingGrid(window)->geometry(); }

}  // namespace

class WindowRoomTest : public QObject {
    Q_OBJECT
    test::SceneFixture f;

private slots:
    void initTestCase() { ui::prepareScreen(); }
    void init() { f.start(); }
    void cleanup() { f.finish(); }

    void extraRoomGoesToTheGrid_data() {
        QTest::addColumn<int>("scene");
        for (size_t i = 1; i < test::scenes().size(); ++i)
            if (test::scenes()[i].hasGrid) QTest::newRow(test::scenes()[i].name) << int(i);
    }
    void extraRoomGoesToTheGrid() {
        QFETCH(int, scene);
        QWidget* window = f.open(scene);
        const Places laidOut = placesOf(window);
        const QRect grid = gridPlace(window);
        const QSize size = window->size();

        window->resize(size + QSize(300, 200));
        QCOMPARE(gridPlace(window), grid.adjusted(0, 0, 300, 200));
        QCOMPARE(moved(laidOut, placesOf(window), growingGrid(window)->objectName()), QStringList());

        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QTRY_COMPARE(gridPlace(window).bottomRight(), grid.bottomRight() + QPoint(window->width() - size.width(),
                                                                                 window->height() - size.height()));
        QCOMPARE(moved(laidOut, placesOf(window), growingGrid(window)->objectName()), QStringList());

        window->showNormal();
        window->resize(size);
        QTRY_COMPARE(gridPlace(window), grid);
        QCOMPARE(placesOf(window), laidOut);
    }
};

QTEST_MAIN(WindowRoomTest)
#include "test_window_room.moc"
