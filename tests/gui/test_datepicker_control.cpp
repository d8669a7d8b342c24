// uo_comctl_datetime: its window and wrapper, and the forms of of_getdate and
// of_setdate, on a real window.
#include <QDateTimeEdit>
#include <QLocale>
#include <QTest>

#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "controls/uo_comctl_datetime.h"
#include "runtime/win32/host.h"
#include "runtime/win32/probe.h"
#include "runtime/win32/window_table.h"

using namespace vandra;
using namespace vandra::win32;

namespace {

// Builds a DateTime whose hour, minute and second default to zero, so at(2005, 6, 1) is midnight,
// the value the date-only forms are expected to give.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime{Date{y, mo, d}, Time{h, mi, s}}; }

// Converts the control's handle to an HWND and looks it up in the window table to reach the
// picker's widget.
QWidget* pickerOf(uo_comctl_datetime* uo) { return table::find(toHwnd(uo->handle())); }
// The editor is the picker's QDateTimeEdit child named "datetime"; findChild gives null when there
// is none.
QDateTimeEdit* editOf(uo_comctl_datetime* uo) {
    return pickerOf(uo)->findChild<QDateTimeEdit*>(QStringLiteral("datetime"));
}

}  // namespace

// One window serves every test and is shown once; each test gets a fresh control in it.
class DatePickerControlTest : public QObject {
    Q_OBJECT

    ui::Window window{QStringLiteral("w_test")};
    // Made in init and deleted in cleanup; a test that deletes it itself sets it to null, so
    // cleanup's delete does nothing.
    uo_comctl_datetime* uo = nullptr;

private slots:
    // Waiting until the window is exposed means the geometry checks run on a window that is really
    // on screen.
    void initTestCase() {
        window.setup(QStringLiteral("test"), 800, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Each test starts with a control named uo_1 at 10,10, sized 400 by 80 in window units.
    void init() {
        uo = window.add<uo_comctl_datetime>(10, 10, 400, 80, QStringLiteral("uo_1"));
        uo->show();
    }
    void cleanup() { delete uo; }

    // Records window creations while one control is built outside init: exactly one picker window,
    // a child of the control's own handle, whose handle the control then reports as its own.
    void createsItsPickerWindowAfterItsWrapper() {
        probe::unregisterClasses();  // the wrapper must register the class before the window is made
        std::vector<probe::Creation> made;
        probe::onCreate([&](const probe::Creation& c) { made.push_back(c); });
        uo_comctl_datetime fresh(&window);
        // Clears the hook so later creations are not recorded into `made`, which ends with this
        // test.
        probe::onCreate({});
        QCOMPARE(made.size(), size_t{1});
        QCOMPARE(made[0].className, std::string("sysdatetimepick32"));
        QCOMPARE(made[0].style & ~WS_VISIBLE, DWORD{0x46000000});
        QCOMPARE(made[0].parent, toHwnd(handleOf(&fresh)));
        QVERIFY(made[0].result && toLong(made[0].result) == fresh.handle());

        nvo_comctl_datetime* wrapper = nullptr;
        fresh.of_getobject(wrapper);
        QCOMPARE(wrapper->of_gethandle(), fresh.handle());
        QCOMPARE(fresh.objectName(), QStringLiteral("uo_comctl_datetime"));
        // The default size is 507 by 100 window units, converted to pixels.
        QCOMPARE(fresh.size(), QSize(ui::unitsToPixelsX(507), ui::unitsToPixelsY(100)));
        QCOMPARE(pickerOf(&fresh)->geometry(), fresh.rect());
        QVERIFY(editOf(&fresh)->calendarPopup());
        QCOMPARE(editOf(&fresh)->displayFormat(), QLocale().dateFormat(QLocale::ShortFormat));
    }

    // Placing the control resizes the picker to fill it from its top-left corner, even when the
    // size is smaller than the editor would choose.
    void pickerFillsTheControlAsTheWindowPlacesIt() {
        QCOMPARE(uo->objectName(), QStringLiteral("uo_1"));
        QCOMPARE(pickerOf(uo)->geometry(), uo->rect());
        ui::Window::place(uo, 20, 20, 600, 120);
        QCOMPARE(pickerOf(uo)->geometry(), QRect(QPoint(0, 0), QSize(ui::unitsToPixelsX(600), ui::unitsToPixelsY(120))));
        ui::Window::place(uo, 20, 20, 120, 40);  // smaller than the editor would like
        QCOMPARE(pickerOf(uo)->geometry(), uo->rect());
    }

    // The first read is compared with the time taken just before it, within two seconds, to allow
    // for the clock moving between the two readings.
    void startsWithNowAndDateFormsDropTheTime() {
        const QDateTime before = QDateTime::currentDateTime();
        const NDateTime now = uo->of_getdate();
        QVERIFY(now);
        QCOMPARE(QDate(now->date.year, now->date.month, now->date.day), before.date());
        QVERIFY(qAbs(QTime(now->time.hour, now->time.minute, now->time.second).secsTo(before.time())) <= 2);

        uo->of_setdate(NDateTime(at(2004, 3, 7, 13, 45, 10)));
        NDateTime dt;
        NDate d;
        NTime t;
        // One date-time set is read back through each output form: the date form keeps only the
        // day, the time form only the time.
        uo->of_getdate(dt);
        uo->of_getdate(d);
        uo->of_getdate(t);
        QCOMPARE(uo->of_getdate(), NDateTime(at(2004, 3, 7, 13, 45, 10)));
        QCOMPARE(dt, NDateTime(at(2004, 3, 7, 13, 45, 10)));
        QCOMPARE(d, NDate(Date{2004, 3, 7}));
        QCOMPARE(t, NTime(Time{13, 45, 10}));

        // Setting a date alone gives midnight of that day.
        uo->of_setdate(NDate(Date{2005, 6, 1}));
        QCOMPARE(uo->of_getdate(), NDateTime(at(2005, 6, 1)));
    }

    void textFormsReadAndRebuildEightCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");  // null: the date shown before stays
        QTest::newRow("eight digits") << "20040307" << QDate(2004, 3, 7);
        QTest::newRow("ten characters") << "2004-03-07" << QDate(2004, 3, 7);
        QTest::newRow("ten with slashes") << "2004/03/07" << QDate(2004, 3, 7);
        QTest::newRow("nine, converted as it stands") << "2004-3-07" << QDate(2004, 3, 7);
        QTest::newRow("seven, not a date") << "2004037" << QDate();
        QTest::newRow("eight with dashes, rebuilt") << "2004-3-7" << QDate();
        QTest::newRow("eight digits, no such day") << "20040230" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void textFormsReadAndRebuildEightCharacters() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // Starting each case from 2001-02-03 04:05:06 makes a rejected text visible, because the
        // value then stays the same; an accepted text gives midnight of its date.
        uo->of_setdate(NDateTime(at(2001, 2, 3, 4, 5, 6)));
        uo->of_setdate(std::optional<std::string>(text.toStdString()));
        const NDateTime expected = date.isValid() ? at(date.year(), date.month(), date.day()) : at(2001, 2, 3, 4, 5, 6);
        QCOMPARE(uo->of_getdate(), expected);
    }

    void textRoundTripsAsEightCharacters() {
        // The picker's first day is 1 January 1601.
        for (const char* text : {"20040307", "16010101", "99991231"}) {
            uo->of_setdate(std::optional<std::string>(text));
            std::optional<std::string> back;
            uo->of_getdate(back);
            QCOMPARE(back, std::optional<std::string>(text));
        }
    }

    // The time form also moves the date to 1900-01-01, and the editor shows only that date, in the
    // locale's short format.
    void timeFormSetsTheFirstOfJanuary1900() {
        uo->of_setdate(NTime(Time{13, 45, 10}));
        QCOMPARE(uo->of_getdate(), NDateTime(at(1900, 1, 1, 13, 45, 10)));
        QCOMPARE(editOf(uo)->text(), QLocale().toString(QDate(1900, 1, 1), QLocale::ShortFormat));
    }

    // A null value of each of the five setter forms leaves the held date-time unchanged.
    void nullArgumentsLeaveTheDate() {
        const NDateTime held = at(2004, 3, 7, 13, 45, 10);
        uo->of_setdate(held);
        uo->of_setdate(NDateTime());
        uo->of_setdate(NDate());
        uo->of_setdate(NTime());
        uo->of_setdate(std::optional<std::string>());
        QCOMPARE(uo->of_getdate(), held);
    }

    // Once the wrapper is destroyed, every read returns null, including the outputs that held
    // values before the call.
    void withoutItsWindowEveryReadIsNull() {
        nvo_comctl_datetime* wrapper = nullptr;
        uo->of_getobject(wrapper);
        QVERIFY(wrapper->of_destroy());
        std::optional<std::string> text = "x";
        NDate d = Date{};
        NTime t = Time{};
        uo->of_getdate(text);
        uo->of_getdate(d);
        uo->of_getdate(t);
        QVERIFY(!uo->of_getdate() && !text && !d && !t);
        uo->of_setdate(NDate(Date{2004, 3, 7}));  // nothing to set; nothing fails
        ui::Window::place(uo, 0, 0, 100, 50);
    }

    // Deleting the control destroys its picker window as well; setting uo to null keeps cleanup
    // from deleting it a second time.
    void windowGoesWithTheControl() {
        const HWND picker = toHwnd(uo->handle());
        QVERIFY(IsWindow(picker));
        delete uo;
        uo = nullptr;
        QVERIFY(!IsWindow(picker));
    }
};

QTEST_MAIN(DatePickerControlTest)
#include "test_datepicker_control.moc"
