// Screenshots for looking at the windows as the clerk sees them: the
// windows with their data, the counter's and the owner's windows as they open, the pendant window with a date picker's calendar
// and a list dropped down, the same window enlarged to the screen, and the
// file-open dialog of the gemstone window, the owner's three reports with
// their charts; and one price tag as printed on a
// 300 dpi printer (tag_page.png). Run it under a real display, e.g.
//   xvfb-run -s "-screen 0 1280x1024x24" build/tests/shoot OUTDIR
// Each picture is saved as OUTDIR/<name>.png.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <cstdio>

#include "admin/audit.h"
#include "runtime/db/transaction.h"
#include "tests/support/gui.h"
#include "tests/support/scenes.h"
#include "tests/support/tag_pdf.h"
#include "tests/support/testdb.h"
#include "runtime/ui/screen.h"
#include "reception/win_bsjs.h"
#include "admin/backup/win_restore.h"
#include "admin/reports/win_bb.h"
#include "admin/reports/win_jrjj.h"
#include "admin/win_czrz.h"
#include "admin/win_czy.h"
#include "admin/win_ll.h"
#include "sales/win_th.h"
#include "sales/win_xs.h"
#include "sales/win_xstj.h"

using namespace vandra;

namespace {

QString outDir;

void settle(int ms = 400) {
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

// What the screen shows inside `area`, as a real screenshot (pop-ups included).
void shoot(const QRect& area, const QString& name) {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = outDir + "/" + name + ".png";
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Drops the calendar of a picker down and shoots the window with it.
void shootOpenPicker(QWidget* window, const char* picker) {
    auto* edit = test::child<QWidget>(window, picker)->findChild<QDateTimeEdit*>();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
    settle();
    QRect area = window->frameGeometry();
    if (QWidget* popup = QApplication::activePopupWidget()) area |= popup->frameGeometry();
    shoot(area, QStringLiteral("picker"));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    settle(100);
}

// Drops a list down and shoots the window with it.
void shootOpenList(QWidget* window, const char* list) {
    auto* box = test::child<QComboBox>(window, list);
    box->showPopup();
    settle();
    QRect area = window->frameGeometry();
    if (QWidget* popup = box->view()->window()) area |= popup->frameGeometry();
    shoot(area, QStringLiteral("list"));
    box->hidePopup();
    settle(100);
}

// The gemstone window's 接收数据 with the real file-open dialog, shot and cancelled.
// One tag of an inlaid item with every line filled, at the default size, rasterised at 300 dpi.
void shootTag() {
    stock::TagSettings settings;
    settings.shopName = QStringLiteral("金辉珠宝");
    stock::TagItem item;
    item.zsh = "NGTC240506012";
    item.inlaid = true;
    item.mc = "18K白金";
    item.pm = "钻石戒指";
    item.zl = Decimal::parse("3.456");
    item.shz = Decimal::parse("0.532");
    item.sj = Decimal::parse("12800");
    const QString pdf = outDir + QStringLiteral("/tag_page.pdf");
    test::writeTagPdf(pdf, settings, {stock::tagContent(item)});
    if (!test::firstPagePng(pdf, outDir + QStringLiteral("/tag_page.png"))) std::fprintf(stderr, "tag_page.png not made\n");
}

// The windows of the counter and of the owner's tools, empty as they open.
template <class W>
void shootOpened(const char* name) {
    test::connectFresh();
    auto* w = new W;
    w->openWindow();
    settle();
    shoot(w->frameGeometry(), QString::fromLatin1(name));
    w->close();
    settle(100);
}

void shootCounterAndOwnerWindows() {
    shootOpened<win_xs>("win_xs");
    shootOpened<win_th>("win_th");
    shootOpened<win_xstj>("win_xstj");
    shootOpened<win_bb>("win_bb");
    shootOpened<win_jrjj>("win_jrjj");
    shootOpened<win_czy>("win_czy");
    shootOpened<win_czrz>("win_czrz");
    shootOpened<win_ll>("win_ll");
    shootOpened<admin::win_restore>("win_restore");
}

// A month of a small shop: items of four materials bought over two years,
// a sale a day by two operators and one without, each line audited as the
// sale writes it.
void seedReportScene() {
    using test::Cells;
    const char* const materials[] = {"足金", "铂金", "18K金", "千足银"};
    const char* const operators[] = {"1001", "1002", nullptr};
    const QDate today = QDate::currentDate();
    auto at = [](const QDate& d) { return Value(DateTime(Date{d.year(), d.month(), d.day()}, Time{10, 30, 0})); };
    Transaction& tx = sqlca();
    for (int i = 0; i < 80; ++i) {
        const std::string zsh = "ZS" + std::to_string(1000 + i);
        const bool sold = i % 3 == 0 && i < 60;
        test::insertRow(tx, i % 2 ? "xql" : "gj",
                        {{"zsh", Value(zsh)}, {"cl", Value(std::string(materials[i % 4]))},
                         {"jj", Value(Decimal(380 + i % 7 * 10))}, {"zl", Value(*Decimal::parse(std::to_string(2 + i % 9) + ".35"))},
                         {"sj", Value(Decimal(1200 + i * 37))}, {"sc", Value(std::string(sold ? "已售出" : "未售出"))},
                         {"jhsj", at(today.addDays(-(i * 9 % 700)))}});
        if (!sold) continue;
        const std::string djh = "XS" + std::to_string(1000 + i);
        const QDate day = today.addDays(-(i % 28));
        test::insertRow(tx, "xsd", {{"djh", Value(djh)}, {"xssj", at(day)}, {"gzz", Value(std::string("前台"))},
                                    {"fkfs", Value(std::string(i % 2 ? "微信" : "现金"))}, {"zje", Value(Decimal(1500 + i * 40))}});
        test::insertRow(tx, "xsmx", {{"djh", Value(djh)}, {"xh", Value(Decimal(1))}, {"lb", Value(std::string(i % 2 ? "xql" : "gj"))},
                                     {"zsh", Value(zsh)}, {"cjj", Value(Decimal(1500 + i * 40))}, {"cb", Value(Decimal(900 + i * 25))}});
        const char* gh = operators[i / 3 % 3];
        test::insertRow(tx, "czrz", {{"rzh", Value("r" + zsh)}, {"sj", at(day)}, {"gh", gh ? Value(std::string(gh)) : Value()},
                                     {"dz", Value(admin::kSold)}, {"bm", Value(std::string(i % 2 ? "xql" : "gj"))},
                                     {"dx", Value(zsh)}, {"bz", Value(djh)}});
    }
    test::insertRow(tx, "czy", {{"gh", Value(std::string("1001"))}, {"xm", Value(std::string("王芳"))}});
    test::insertRow(tx, "czy", {{"gh", Value(std::string("1002"))}, {"xm", Value(std::string("李娜"))}});
    tx.commit();
}

// The three reports with their charts: the stock by material, the stock by
// age, the month's sales by operator.
void shootReports() {
    test::connectFresh();
    seedReportScene();
    auto* w = new win_bb;
    w->openWindow();
    w->move(0, 0);
    const struct {
        const char *report, *group, *name;
    } shots[] = {{"库存汇总", "材料", "win_bb-stock"}, {"库龄", nullptr, "win_bb-age"}, {"销售统计", "按操作员", "win_bb-sales"}};
    for (const auto& shot : shots) {
        auto* reports = test::child<QComboBox>(w, "reportList");
        reports->setCurrentIndex(reports->findText(QString::fromUtf8(shot.report)));
        if (shot.group) {
            auto* groups = test::child<QComboBox>(w, "groupList");
            groups->setCurrentIndex(groups->findText(QString::fromUtf8(shot.group)));
        }
        test::child<QPushButton>(w, "showButton")->click();
        settle();
        shoot(w->frameGeometry(), QString::fromLatin1(shot.name));
    }
    w->close();
    settle(100);
}

void shootFileDialog() {
    auto* w = new win_bsjs;
    w->openWindow();
    settle();
    QTimer::singleShot(1500, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shoot(dialog->frameGeometry(), QStringLiteral("filedialog"));
            dialog->close();
        }
    });
    test::child<QPushButton>(w, "cb_1")->click();
    w->close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareScreen();
    Transaction::ensureUtf8Locale();
    QStandardPaths::setTestModeEnabled(true);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(outDir);
    {
        test::ScriptedDialogs dialogs;
        for (const test::Scene& scene : test::scenes()) {
            test::connectFresh();
            QWidget* w = scene.open(dialogs);
            if (w->objectName() != QStringLiteral("win_main")) w->move(0, 0);
            settle();
            shoot(w->frameGeometry(), QString::fromLatin1(scene.name));
            if (w->objectName() == QStringLiteral("win_bcsj_gj")) {
                shootOpenPicker(w, "uo_2");
                shootOpenList(w, "ddlb_cm");
                // Enlarged to the whole screen: the grid takes the extra room.
                w->resize(QGuiApplication::primaryScreen()->availableSize());
                settle();
                shoot(w->frameGeometry(), QStringLiteral("win_bcsj_gj-enlarged"));
            }
            w->close();
            settle(100);
        }
    }
    QSettings(QStringLiteral("vandra"), QStringLiteral("vandra"))
        .setValue(QStringLiteral("reception/importFolder"), test::examplePath(""));
    {
        test::ScriptedDialogs dialogs;
        shootCounterAndOwnerWindows();
        shootReports();
    }
    shootFileDialog();
    shootTag();
    return 0;
}
