// Windows on real screens under a real window manager: every window opens
// with its whole frame inside the screen's available area, at 1280 x 1024,
// at 1366 x 768 and on a 1920 x 1080 screen at 144 dpi; one taller than the
// screen opens at the screen's height with a shorter grid while the controls
// above keep their places; the windows of ours open centred on the window
// they were opened from.
//
// The program starts its own X server (Xvfb) and window manager (openbox)
// for each screen and runs itself under them; without either it is skipped
// (exit code 77).
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

#include "runtime/ui/layout_memory.h"
#include <cstdio>

#include "app/win_main.h"
#include "reception/win_zsjs.h"
#include "runtime/ui/data_grid.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/screen.h"
#include "stock/tag_windows.h"
#include "stock/win_dmb.h"
#include "stock/win_kccx.h"
#include "stock/win_pd.h"
#include "supplement/win_bcsj_gj.h"
#include "supplement/win_bcsj_xql.h"
#include "tests/support/gui.h"
#include "tests/support/scenes.h"
#include "tests/support/testdb.h"

using namespace vandra;

namespace {

constexpr int kSkipped = 77;
constexpr int kSettle = 10000;  // ms a window manager may take to frame and place a window

bool framed(QWidget* w) { return w->windowHandle() && !w->windowHandle()->frameMargins().isNull(); }

QRect room(QWidget* w) { return w->screen()->availableGeometry(); }

QString describe(QWidget* w) {
    const QRect f = w->frameGeometry(), r = room(w);
    return QStringLiteral("%1 frame %2,%3 %4x%5 in %6x%7")
        .arg(w->objectName())
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(r.width())
        .arg(r.height());
}

// Waits until the window manager has framed `w` and it stands wholly inside the available area.
bool settledInside(QWidget* w) {
    return QTest::qWaitFor([w] { return framed(w) && room(w).contains(w->frameGeometry()); }, kSettle);
}

// Centred on `opener`, or pushed in from an edge the room forced it against.
bool centredOn(QWidget* w, QWidget* opener) {
    const QPoint off = w->frameGeometry().center() - opener->frameGeometry().center();
    const QRect f = w->frameGeometry(), r = room(w);
    const bool xOk = qAbs(off.x()) <= 2 || f.left() == r.left() || f.right() == r.right();
    const bool yOk = qAbs(off.y()) <= 2 || f.top() == r.top() || f.bottom() == r.bottom();
    return xOk && yOk;
}

bool activated(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitFor([w] { return w->isActiveWindow(); }, kSettle);
}

using Places = std::map<QString, QRect>;
Places placesOf(QWidget* window) {
    Places p;
    for (QWidget* c : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!c->objectName().isEmpty()) p[c->objectName()] = c->geometry();
    return p;
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT
    test::SceneFixture f;

private slots:
    void initTestCase() {
        ui::prepareScreen();
        std::printf("screen %s, %g dpi, available %dx%d\n", qPrintable(qEnvironmentVariable("VANDRA_FIT_SCREEN")),
                    QGuiApplication::primaryScreen()->logicalDotsPerInch(),
                    QGuiApplication::primaryScreen()->availableGeometry().width(),
                    QGuiApplication::primaryScreen()->availableGeometry().height());
    }
    // Each case opens its windows as on a first start: no place remembered from an earlier case.
    void init() {
        QSettings remembered = ui::userSettings();
        remembered.clear();
        remembered.sync();
        f.start();
    }
    void cleanup() { f.finish(); }

    void everyWindowInsideTheScreen_data() {
        QTest::addColumn<int>("scene");
        for (size_t i = 0; i < test::scenes().size(); ++i) QTest::newRow(test::scenes()[i].name) << int(i);
    }
    void everyWindowInsideTheScreen() {
        QFETCH(int, scene);
        QWidget* w = f.open(scene);
        QVERIFY2(settledInside(w), qPrintable(describe(w)));
        // Nothing of the grid below the window's edge: its scroll bar and totals show.
        for (ui::DataGrid* grid : w->findChildren<ui::DataGrid*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(w->rect().contains(grid->geometry()), qPrintable(describe(w) + " " + grid->objectName()));
    }

    // A window taller (or wider) than the room, or cut by its frame: the
    // window is cut to the room, only its grids give way (from the bottom),
    // every other control keeps its place.
    void onlyTheGridGivesWay_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"win_zsjs", "win_bcsj_gj", "win_bcsj_xql", "win_dmb", "win_kccx", "win_pd"})
            QTest::newRow(name) << name;
    }
    void onlyTheGridGivesWay() {
        QFETCH(QString, window);
        ui::Window* w = nullptr;
        if (window == "win_zsjs") w = new win_zsjs;
        if (window == "win_bcsj_gj") w = new win_bcsj_gj;
        if (window == "win_bcsj_xql") w = new win_bcsj_xql;
        if (window == "win_dmb") w = new win_dmb;
        if (window == "win_kccx") w = new win_kccx;
        if (window == "win_pd") w = new win_pd;
        const Places laid = placesOf(w);
        w->openWindow();
        QVERIFY2(settledInside(w), qPrintable(describe(w)));
        const Places now = placesOf(w);
        for (const auto& [name, place] : laid) {
            auto* grid = w->findChild<ui::DataGrid*>(name, Qt::FindDirectChildrenOnly);
            if (!grid) {
                QVERIFY2(now.at(name) == place, qPrintable(name));
                continue;
            }
            QCOMPARE(now.at(name).topLeft(), place.topLeft());
            QVERIFY2(now.at(name).bottom() < w->height(), qPrintable(describe(w)));
        }
        w->close();
    }

    // Opened from the launcher: centred on it; 标签设置 centred on the tag window it is opened from.
    void windowsOfOursCentredOnTheirOpener() {
        win_main* launcher = ui::ref<win_main>().open();
        QVERIFY(settledInside(launcher));
        const struct {
            const char* button;
            const char* window;
        } opened[] = {{"cb_6", "win_dmb"}, {"cb_7", "win_kccx"}, {"cb_9", "win_pd"}, {"cb_8", "win_bq"}};
        for (const auto& o : opened) {
            QVERIFY(activated(launcher));
            test::click(launcher, o.button);
            QWidget* w = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String(o.window) && top->isVisible()) w = top;
            QVERIFY2(w, o.window);
            QVERIFY2(settledInside(w), qPrintable(describe(w)));
            QVERIFY2(QTest::qWaitFor([&] { return centredOn(w, launcher); }, kSettle),
                     qPrintable(describe(w) + " / " + describe(launcher)));
        }
        win_bq* tags = ui::ref<win_bq>().get();
        tags->move(room(tags).topLeft() + QPoint(40, 30));  // away from the launcher
        QVERIFY(QTest::qWaitFor([&] { return tags->frameGeometry().topLeft() == room(tags).topLeft() + QPoint(40, 30); },
                                kSettle));
        QVERIFY(activated(tags));
        test::click(tags, "settingsButton");
        win_bqsz* settings = ui::ref<win_bqsz>().get();
        QVERIFY(settings);
        QVERIFY2(settledInside(settings), qPrintable(describe(settings)));
        QVERIFY2(QTest::qWaitFor([&] { return centredOn(settings, tags); }, kSettle),
                 qPrintable(describe(settings) + " / " + describe(tags)));
    }
};

namespace {

// A display number nobody uses.
int freeDisplay() {
    for (int n = 91; n < 190; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    return -1;
}

void stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished(2000);
}

// Runs this program's tests under a fresh X server of `size` with openbox; its exit code.
int runOnScreen(const QString& self, const QString& size, int dpi, const QStringList& args) {
    const int display = freeDisplay();
    if (display < 0) return 1;
    const QString name = QStringLiteral(":%1").arg(display);
    QProcess xvfb, wm, tests;
    xvfb.start(QStringLiteral("Xvfb"), {name, QStringLiteral("-screen"), QStringLiteral("0"), size + QStringLiteral("x24"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) QThread::msleep(100);
    if (!QFileInfo::exists(socket)) {
        std::fprintf(stderr, "Xvfb did not start on %s\n", qPrintable(name));
        stop(xvfb);
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name);
    wm.setProcessEnvironment(env);
    wm.start(QStringLiteral("openbox"), {});
    QThread::msleep(1000);  // the tests wait for frames as well

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("VANDRA_FIT_SCREEN"), size);
    if (dpi != 96) {
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
        env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    }
    tests.setProcessEnvironment(env);
    tests.setProcessChannelMode(QProcess::ForwardedChannels);
    tests.start(self, args);
    const bool finished = tests.waitForFinished(15 * 60 * 1000);
    const int code = finished && tests.exitStatus() == QProcess::NormalExit ? tests.exitCode() : 1;
    stop(tests);
    stop(wm);
    stop(xvfb);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("VANDRA_FIT_SCREEN")) {
        QApplication app(argc, argv);
        WindowFitTest test;
        return QTest::qExec(&test, argc, argv);
    }
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        std::printf("SKIP: Xvfb or openbox is not installed\n");
        return kSkipped;
    }
    const struct {
        const char* size;
        int dpi;
    } screens[] = {{"1280x1024", 96}, {"1366x768", 96}, {"1920x1080", 144}};
    int failed = 0;
    for (const auto& s : screens) {
        const int code = runOnScreen(QCoreApplication::applicationFilePath(), QString::fromLatin1(s.size), s.dpi,
                                     QCoreApplication::arguments().mid(1));
        std::printf("%s at %d dpi: %s\n", s.size, s.dpi, code == 0 ? "passed" : "FAILED");
        failed += code != 0;
    }
    return failed ? 1 : 0;
}

#include "test_window_fit.moc"
