// The Win32 layer of this platform: window creation and handles, and the
// date-and-time picker class answering its DTM_ messages.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <ctime>

#include "runtime/win32/host.h"
#include "runtime/win32/probe.h"
#include "runtime/win32/systemtime.h"
#include "runtime/win32/win32.h"
#include "runtime/win32/window_table.h"

// Registers SYSTEMTIME with Qt's meta-type system so that QTest data columns can carry it through
// addColumn and QFETCH in the set-time test.
Q_DECLARE_METATYPE(vandra::win32::SYSTEMTIME)

using namespace vandra::win32;

namespace {

// Default style for created pickers: a visible child, so creation needs a parent, and the widget
// shows as soon as its parent does.
constexpr DWORD child = WS_CHILD | WS_VISIBLE;

// The size parameter lets a test pass a wrong dwSize; the creation test expects that call to
// answer FALSE and to leave the date classes unregistered.
bool registerDateClasses(DWORD size = sizeof(INITCOMMONCONTROLSEX)) {
    const INITCOMMONCONTROLSEX icc{size, ICC_DATE_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
}

// Lets tests pass a SYSTEMTIME, an array of two or a format string as lParam without a cast at
// each call; a null pointer is sent as an lParam of 0.
LRESULT send(HWND h, UINT msg, WPARAM wParam, const void* lParam) {
    return SendMessageA(h, msg, wParam, reinterpret_cast<LPARAM>(lParam));
}

// Fields follow the struct's order (year, month, day of week, day, hour, minute, second,
// milliseconds), with the day of week left 0. For example, st(2004, 3, 7, 13) gives 7 March 2004
// 13:00:00.000.
SYSTEMTIME st(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

// The result of table::find is dereferenced directly, so h must be the handle of a live picker;
// the edit is found by its object name "datetime".
QDateTimeEdit* editOf(HWND h) { return table::find(h)->findChild<QDateTimeEdit*>(QStringLiteral("datetime")); }

// Reads the date and time straight from the widget rather than through DTM_GETSYSTEMTIME, so tests
// can compare what is shown with what the messages answer.
QDateTime shownDateTime(HWND h) { return editOf(h)->dateTime(); }

}  // namespace

// Every picker is created as a child of one host widget that lives for the whole run, so pickers
// made by earlier slots stay among its children.
class Win32PickerTest : public QObject {
    Q_OBJECT

    QWidget host;
    // handleOf gives the host's numeric handle and toHwnd turns it into the HWND that serves as
    // the parent of every picker made by create().
    HWND hostHandle() { return toHwnd(handleOf(&host)); }

    // Each picker is placed at 10,20 with size 200x30 inside the host. The call returns null when
    // the class is not registered or is not a picker class, which the creation test relies on.
    HWND create(DWORD style = child, const char* className = "SysDateTimePick32") {
        return CreateWindowExA(0, className, "", style, 10, 20, 200, 30, hostHandle(), nullptr,
                               applicationInstance(), nullptr);
    }

private slots:
    // A zone with daylight saving, whose spring gap must not shift a picked time.
    void initTestCase() {
        // TZ must be set before tzset() so that the C runtime's local-time conversions use this
        // zone in every slot. The "in the daylight-saving gap" row uses 02:30 on 28 March 2004,
        // which does not exist on this zone's clocks, and still expects it to be taken as sent.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    // The steps depend on their order. Unregistering makes creation fail, and a registration with
    // the wrong structure size must also fail and leave creation failing. Only the correct size
    // makes creation succeed. Class names match whatever their case, and a class that is not a
    // picker still yields no window.
    void creationNeedsTheRegisteredClass() {
        probe::unregisterClasses();
        QVERIFY(!create());
        QVERIFY(!registerDateClasses(sizeof(INITCOMMONCONTROLSEX) + 4));
        QVERIFY(!create());
        QVERIFY(registerDateClasses());
        for (const char* name : {"SysDateTimePick32", "sysdatetimepick32", "SYSDATETIMEPICK32"})
            QVERIFY2(IsWindow(create(child, name)), name);
        QVERIFY(!create(child, "Button"));
    }

    void creationPlacesAChildInItsParent() {
        registerDateClasses();
        // A WS_CHILD picker is refused both with no parent and with a parent value that names no
        // window.
        QVERIFY(!CreateWindowExA(0, "SysDateTimePick32", "", child, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
        QVERIFY(!CreateWindowExA(0, "SysDateTimePick32", "", child, 0, 0, 10, 10, toHwnd(0x7ffffff0), nullptr,
                                 nullptr, nullptr));
        // The host is shown first, so each child's visibility depends only on whether WS_VISIBLE
        // was in its style.
        host.show();
        const HWND visible = create(), hidden = create(WS_CHILD);
        QWidget* w = table::find(visible);
        QCOMPARE(w->parentWidget(), &host);
        // Geometry is relative to the parent and equals the coordinates given to CreateWindowExA.
        QCOMPARE(w->geometry(), QRect(10, 20, 200, 30));
        QVERIFY(w->isVisible());
        QVERIFY(!table::find(hidden)->isVisible());
        // Hidden again so that later slots start with a hidden host.
        host.hide();
    }

    // Once destroyed, a handle stays dead: IsWindow answers false, a second DestroyWindow fails,
    // the next picker gets a different handle, and messages sent to the old handle answer 0.
    void destroyedHandlesStayDead() {
        registerDateClasses();
        const HWND first = create();
        QVERIFY(DestroyWindow(first));
        QVERIFY(!IsWindow(first));
        QVERIFY(!DestroyWindow(first));
        QVERIFY(create() != first);
        QCOMPARE(send(first, DTM_GETSYSTEMTIME, 0, nullptr), LRESULT{0});

        // A widget merely given a handle belongs to Qt; its children go with it.
        auto* parent = new QWidget;
        // The widget gets a handle without going through CreateWindowEx, and toLong turns it back
        // into the same number that handleOf gave.
        const HWND parentHandle = toHwnd(handleOf(parent));
        QCOMPARE(handleOf(parent), toLong(parentHandle));
        const HWND inner = CreateWindowExA(0, "SysDateTimePick32", "", child, 0, 0, 50, 20, parentHandle, nullptr,
                                           nullptr, nullptr);
        // DestroyWindow refuses the Qt-owned parent, so both handles stay valid until the widget
        // is deleted, and the deletion takes the child picker with it.
        QVERIFY(!DestroyWindow(parentHandle));
        QVERIFY(IsWindow(parentHandle) && IsWindow(inner));
        delete parent;
        QVERIFY(!IsWindow(parentHandle));
        QVERIFY(!IsWindow(inner));
    }

    void newPickerHoldsNowInShortDateFormat() {
        registerDateClasses();
        // Taken before creation so the picker's "now" can be compared with a drift of at most 2
        // seconds.
        const QDateTime before = QDateTime::currentDateTime();
        const HWND h = create();
        SYSTEMTIME now{};
        QCOMPARE(send(h, DTM_GETSYSTEMTIME, 0, &now), GDT_VALID);
        QCOMPARE(QDate(now.wYear, now.wMonth, now.wDay), before.date());
        QVERIFY(qAbs(QTime(now.wHour, now.wMinute, now.wSecond).secsTo(before.time())) <= 2);
        // Qt numbers Monday 1 to Sunday 7, while SYSTEMTIME counts Sunday as 0. Taking % 7 maps
        // Sunday's 7 to 0 and leaves the other days as they are, so Saturday stays 6.
        QCOMPARE(now.wDayOfWeek, WORD(before.date().dayOfWeek() % 7));
        // Without a format set, the edit uses the locale's short date format. A calendar pops up
        // unless DTS_UPDOWN is in the style.
        QCOMPARE(editOf(h)->displayFormat(), QLocale().dateFormat(QLocale::ShortFormat));
        QVERIFY(editOf(h)->calendarPopup());
        QVERIFY(!editOf(create(child | DTS_UPDOWN))->calendarPopup());
    }

    // A valid date outside the range (before 1601 here) is answered TRUE but
    // not taken, as the system's picker answers it.
    void setSystemTimeTakesOnlyValidDates_data() {
        // flag is the wParam sent, answer is whether the reply is nonzero, and taken is whether
        // the picker then holds the sent time instead of its initial one.
        QTest::addColumn<WPARAM>("flag");
        QTest::addColumn<SYSTEMTIME>("time");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("taken");
        QTest::newRow("valid") << WPARAM(GDT_VALID) << st(2004, 3, 7, 13, 45, 10) << true << true;
        QTest::newRow("milliseconds kept") << WPARAM(GDT_VALID) << st(2004, 3, 7, 13, 45, 10, 500) << true << true;
        QTest::newRow("in the daylight-saving gap") << WPARAM(GDT_VALID) << st(2004, 3, 28, 2, 30) << true << true;
        // 1601-01-01 is the first date taken, while the day before is answered TRUE and ignored.
        QTest::newRow("first day") << WPARAM(GDT_VALID) << st(1601, 1, 1) << true << true;
        QTest::newRow("before 1601") << WPARAM(GDT_VALID) << st(1600, 12, 31) << true << false;
        // Fields outside their ranges are refused with FALSE: month 13, 30 February in the leap
        // year 2004, hour 24 and 1000 milliseconds.
        QTest::newRow("month 13") << WPARAM(GDT_VALID) << st(2004, 13, 1) << false << false;
        QTest::newRow("30 February") << WPARAM(GDT_VALID) << st(2004, 2, 30) << false << false;
        QTest::newRow("hour 24") << WPARAM(GDT_VALID) << st(2004, 3, 7, 24) << false << false;
        QTest::newRow("millisecond 1000") << WPARAM(GDT_VALID) << st(2004, 3, 7, 0, 0, 0, 1000) << false << false;
        // GDT_NONE is refused because the default style lacks DTS_SHOWNONE. A wParam of 7 is
        // refused as an unknown flag.
        QTest::newRow("no date without DTS_SHOWNONE") << WPARAM(GDT_NONE) << SYSTEMTIME{} << false << false;
        QTest::newRow("unknown flag") << WPARAM(7) << st(2004, 3, 7) << false << false;
    }
    void setSystemTimeTakesOnlyValidDates() {
        QFETCH(WPARAM, flag);
        QFETCH(SYSTEMTIME, time);
        QFETCH(bool, answer);
        QFETCH(bool, taken);
        registerDateClasses();
        const HWND h = create();
        // The initial date and time is captured so that rows not taken can be checked to leave the
        // picker exactly as created.
        const QDateTime before = shownDateTime(h);
        QCOMPARE(send(h, DTM_SETSYSTEMTIME, flag, &time) != 0, answer);
        SYSTEMTIME got{};
        // In every row the picker still reports a valid date afterwards, because a refused or
        // ignored set never clears it.
        QCOMPARE(send(h, DTM_GETSYSTEMTIME, 0, &got), GDT_VALID);
        // The whole date and time is compared, so the milliseconds row shows that 500 ms survive
        // the round trip.
        QCOMPARE(*fromSystemTime(got), taken ? *fromSystemTime(time) : before);
    }

    void showNoneClearsAndRestoresTheDate() {
        registerDateClasses();
        // DTS_SHOWNONE adds a check box named "shownone", checked at creation.
        const HWND h = create(child | DTS_SHOWNONE);
        auto* box = table::find(h)->findChild<QCheckBox*>(QStringLiteral("shownone"));
        QVERIFY(box && box->isChecked());
        // GDT_NONE with a null lParam is accepted, reported back as GDT_NONE, and disables the
        // edit.
        QCOMPARE(send(h, DTM_SETSYSTEMTIME, GDT_NONE, nullptr), LRESULT{TRUE});
        SYSTEMTIME got{};
        QCOMPARE(send(h, DTM_GETSYSTEMTIME, 0, &got), GDT_NONE);
        QVERIFY(!editOf(h)->isEnabled());

        const SYSTEMTIME date = st(2004, 3, 7);
        // Setting a valid date afterwards brings the date back as valid.
        QVERIFY(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &date));
        QCOMPARE(send(h, DTM_GETSYSTEMTIME, 0, &got), GDT_VALID);
        QCOMPARE(got.wDay, WORD(7));

        box->click();  // the operator clears the box
        QCOMPARE(send(h, DTM_GETSYSTEMTIME, 0, &got), GDT_NONE);
        // A null output pointer is answered GDT_ERROR rather than GDT_NONE, even while no date is
        // held.
        QCOMPARE(send(h, DTM_GETSYSTEMTIME, 0, nullptr), GDT_ERROR);
    }

    void rangeFlagsChooseTheLimits() {
        registerDateClasses();
        const HWND h = create();
        // Both elements are prefilled with 1999 to show that DTM_GETRANGE writes year 0 into each
        // limit that is not set.
        SYSTEMTIME range[2] = {st(1999, 9, 9), st(1999, 9, 9)};
        QCOMPARE(send(h, DTM_GETRANGE, 0, range), LRESULT{0});
        QCOMPARE(range[0].wYear, WORD(0));
        QCOMPARE(range[1].wYear, WORD(0));

        const SYSTEMTIME limits[2] = {st(2004, 1, 1), st(2004, 12, 31, 23, 59, 59)};
        QVERIFY(send(h, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, limits));
        // Setting limits moves the current date into them, so the shown year becomes 2004.
        QCOMPARE(shownDateTime(h).date().year(), 2004);  // the shown date moved into the range
        QCOMPARE(send(h, DTM_GETRANGE, 0, range), LRESULT(GDTR_MIN | GDTR_MAX));
        QCOMPARE(QDate(range[0].wYear, range[0].wMonth, range[0].wDay), QDate(2004, 1, 1));
        QCOMPARE(QTime(range[1].wHour, range[1].wMinute, range[1].wSecond), QTime(23, 59, 59));
        const SYSTEMTIME outside = st(2005, 1, 1);
        QVERIFY(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &outside));  // answered TRUE, not taken
        QCOMPARE(shownDateTime(h).date().year(), 2004);

        // Only the maximum: element 0 is not read, and no minimum is reported.
        const SYSTEMTIME maxOnly[2] = {st(2010, 13, 40), st(2004, 6, 30)};
        // Element 0 holds month 13, day 40; because it is not read, the call still succeeds and
        // clears the previous minimum.
        QVERIFY(send(h, DTM_SETRANGE, GDTR_MAX, maxOnly));
        QCOMPARE(send(h, DTM_GETRANGE, 0, range), LRESULT(GDTR_MAX));
        QCOMPARE(range[0].wYear, WORD(0));
        QCOMPARE(range[1].wMonth, WORD(6));
        // 1 January 2004 is accepted when only the maximum, 30 June 2004, applies.
        QVERIFY(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &limits[0]));

        const SYSTEMTIME invalid[2] = {st(2004, 2, 30), st(2004, 6, 30)};
        // An invalid minimum makes the whole call fail, and the max-only range set before stays in
        // force.
        QVERIFY(!send(h, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, invalid));
        QCOMPARE(send(h, DTM_GETRANGE, 0, range), LRESULT(GDTR_MAX));

        // Crossed limits are taken swapped.
        const SYSTEMTIME crossed[2] = {st(2004, 6, 30), st(2004, 1, 1)};
        QVERIFY(send(h, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, crossed));
        QCOMPARE(send(h, DTM_GETRANGE, 0, range), LRESULT(GDTR_MIN | GDTR_MAX));
        QCOMPARE(QDate(range[0].wYear, range[0].wMonth, range[0].wDay), QDate(2004, 1, 1));
        QCOMPARE(QDate(range[1].wYear, range[1].wMonth, range[1].wDay), QDate(2004, 6, 30));

        QVERIFY(send(h, DTM_SETRANGE, 0, limits));  // no flags: no limits
        QCOMPARE(send(h, DTM_GETRANGE, 0, range), LRESULT{0});
    }

    void formatPicturesAndTheShortDateFormat() {
        registerDateClasses();
        const HWND h = create();
        const SYSTEMTIME date = st(2004, 3, 7, 13, 45, 10);
        QVERIFY(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &date));
        // Text in single quotes is shown literally; the quoted parts are UTF-8 bytes sent through
        // the ANSI message and expected back decoded as UTF-8.
        QVERIFY(send(h, DTM_SETFORMATA, 0, "yyyy'\xE5\xB9\xB4'MM'\xE6\x9C\x88'dd'\xE6\x97\xA5'"));
        QCOMPARE(editOf(h)->text(), QString::fromUtf8("2004\xE5\xB9\xB4" "03\xE6\x9C\x88" "07\xE6\x97\xA5"));
        // Traced with 2004-03-07 13:45:10: dd gives 07, MM gives 03, yyyy gives 2004, HH gives 13
        // and mm gives 45, joined by the quoted '/' and ':'.
        QVERIFY(send(h, DTM_SETFORMATA, 0, "dd'/'MM'/'yyyy HH':'mm"));
        QCOMPARE(editOf(h)->text(), QStringLiteral("07/03/2004 13:45"));
        // A null format restores the locale's short date format.
        QVERIFY(send(h, DTM_SETFORMATA, 0, nullptr));
        QCOMPARE(editOf(h)->displayFormat(), QLocale().dateFormat(QLocale::ShortFormat));
        QCOMPARE(editOf(h)->text(), QLocale().toString(QDate(2004, 3, 7), QLocale::ShortFormat));
        QCOMPARE(shownDateTime(h).time(), QTime(13, 45, 10));  // a date-only format keeps the time
    }

    void calendarColorsAnswerThePreviousColor() {
        registerDateClasses();
        const HWND h = create();
        // DTM_SETMCCOLOR answers the previous color, so the first set answers whatever the initial
        // get returned.
        const LRESULT background = SendMessageA(h, DTM_GETMCCOLOR, MCSC_MONTHBK, 0);
        QCOMPARE(SendMessageA(h, DTM_SETMCCOLOR, MCSC_MONTHBK, 0x0000FF), background);
        QCOMPARE(SendMessageA(h, DTM_SETMCCOLOR, MCSC_MONTHBK, 0x00FF00), LRESULT{0x0000FF});
        QCOMPARE(SendMessageA(h, DTM_GETMCCOLOR, MCSC_MONTHBK, 0), LRESULT{0x00FF00});
        // COLORREF is 0x00BBGGRR, so 0x00FF00 is green and becomes the calendar palette's Base
        // color.
        QCOMPARE(editOf(h)->calendarWidget()->palette().color(QPalette::Base), QColor(0, 255, 0));
        QVERIFY(SendMessageA(h, DTM_SETMCCOLOR, MCSC_TITLEBK, 0xFF0000));
        // For MCSC_TITLEBK, 0xFF0000 is blue and is applied as the palette's Highlight color.
        QCOMPARE(editOf(h)->calendarWidget()->palette().color(QPalette::Highlight), QColor(0, 0, 255));
        // An index of 6 is answered -1 by both get and set.
        QCOMPARE(SendMessageA(h, DTM_GETMCCOLOR, 6, 0), LRESULT{-1});
        QCOMPARE(SendMessageA(h, DTM_SETMCCOLOR, 6, 0), LRESULT{-1});
    }

    // Keyed as the system's picker: digits fill the selected field and move on
    // once it can take no more; Left and Right choose the field.
    void typedDigitsSetTheSelectedField_data() {
        QTest::addColumn<QString>("keys");  // "<" and ">" stand for Left and Right
        QTest::addColumn<QDate>("shown");
        // A "2" could begin month 10 to 12, so after "2024", the month field waits for more
        // digits. "5" cannot begin a month number up to 12, so the month is taken as 5, and "6"
        // fills the day.
        QTest::newRow("year, month, day") << "202456" << QDate(2024, 5, 6);
        QTest::newRow("with leading zeros") << "20240506" << QDate(2024, 5, 6);
        QTest::newRow("two digits of a month") << "2025" "11" "3" << QDate(2025, 11, 3);
        // "13" exceeds 12, so the second digit starts the month afresh as 3, and "9" becomes the
        // day.
        QTest::newRow("a month beyond 12 starts afresh") << "2025" "13" "9" << QDate(2025, 3, 9);
        // 2024 is a leap year, so day 31 becomes 29 February.
        QTest::newRow("a day beyond the month is its last") << "2024" "2" "31" << QDate(2024, 2, 29);
        // "24" then Right leaves the year short, "7" sets the month, and the day stays 12 from the
        // start date. The year becomes 2024 when focus leaves.
        QTest::newRow("two-digit year, field left") << "24>" "7" << QDate(2024, 7, 12);
        QTest::newRow("the day alone") << ">>" "9" << QDate(2026, 12, 9);
        QTest::newRow("back to the month") << ">>" "<" "4" << QDate(2026, 4, 12);
        QTest::newRow("separators move on") << "2023/8/" "1" << QDate(2023, 8, 1);
        // "x" is ignored, so "2024" fills the year and the month and day stay at 12.
        QTest::newRow("letters enter nothing") << "x2024" << QDate(2024, 12, 12);
    }
    void typedDigitsSetTheSelectedField() {
        QFETCH(QString, keys);
        QFETCH(QDate, shown);
        registerDateClasses();
        const HWND h = create();
        // Each row starts from the same format and from 2026-12-12 08:30, with Home selecting the
        // year field.
        QVERIFY(send(h, DTM_SETFORMATA, 0, "yyyy/M/d"));
        SYSTEMTIME start = st(2026, 12, 12, 8, 30, 0);
        QVERIFY(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &start));
        QDateTimeEdit* edit = editOf(h);
        QTest::keyClick(edit, Qt::Key_Home);
        for (const QChar key : keys) {
            if (key == u'<') QTest::keyClick(edit, Qt::Key_Left);
            else if (key == u'>') QTest::keyClick(edit, Qt::Key_Right);
            else QTest::keyClicks(edit, QString(key));
        }
        edit->clearFocus();  // leaving the picker completes a year typed short
        SYSTEMTIME now{};
        QCOMPARE(send(h, DTM_GETSYSTEMTIME, 0, &now), GDT_VALID);
        QCOMPARE(QDate(now.wYear, now.wMonth, now.wDay), shown);
        QCOMPARE(QTime(now.wHour, now.wMinute), QTime(8, 30));  // the time of day stays
    }

    void arrowsStepTheSelectedFieldWithinIt() {
        registerDateClasses();
        const HWND h = create();
        QVERIFY(send(h, DTM_SETFORMATA, 0, "yyyy/M/d"));
        SYSTEMTIME start = st(2026, 12, 31);
        QVERIFY(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &start));
        QDateTimeEdit* edit = editOf(h);
        QTest::keyClick(edit, Qt::Key_Home);
        // Down steps the selected year from 2026 to 2025 and leaves month and day alone.
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(shownDateTime(h).date(), QDate(2025, 12, 31));
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Up);  // December wraps to January of the same year
        QCOMPARE(shownDateTime(h).date(), QDate(2025, 1, 31));
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Up);  // the 31st wraps to the 1st of the same month
        QCOMPARE(shownDateTime(h).date(), QDate(2025, 1, 1));
        // Right has moved the selection twice, from year to month to day, and stepping does not
        // move it.
        QCOMPARE(edit->currentSection(), QDateTimeEdit::DaySection);
    }

    // From December 2026 to May 2024 in a few clicks: back two years, then the months.
    void calendarTurnsByYear() {
        registerDateClasses();
        const HWND h = create();
        SYSTEMTIME start = st(2026, 12, 12);
        QVERIFY(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &start));
        QCalendarWidget* calendar = editOf(h)->calendarWidget();
        // The year buttons are found by their object names, "prevyear" and "nextyear", in the
        // calendar widget.
        auto* back = calendar->findChild<QToolButton*>(QStringLiteral("prevyear"));
        auto* forward = calendar->findChild<QToolButton*>(QStringLiteral("nextyear"));
        QVERIFY(back && forward);
        // The tooltip text is compared exactly as given.
        QCOMPARE(back->toolTip(), QStringLiteral("上一年"));
        back->click();
        back->click();
        QCOMPARE(calendar->yearShown(), 2024);
        // Stepping by year keeps the month, so two clicks back from December 2026 show December
        // 2024.
        QCOMPARE(calendar->monthShown(), 12);
        forward->click();
        QCOMPARE(calendar->yearShown(), 2025);
        // The calendar shows no week-number column.
        QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    }
};

QTEST_MAIN(Win32PickerTest)
#include "test_win32_picker.moc"
