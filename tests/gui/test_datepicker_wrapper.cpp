// nvo_comctl_datetime over the Win32 layer: what it sends, what it makes of
// the replies, and its fixed results without a window.
#include <QDateTimeEdit>
#include <QLocale>
#include <QTest>
#include <cstring>
#include <vector>

#include "controls/nvo_comctl_datetime.h"
#include "runtime/win32/host.h"
#include "runtime/win32/probe.h"
#include "runtime/win32/window_table.h"

using namespace vandra;
using namespace vandra::win32;
using nvo = nvo_comctl_datetime;

namespace {

// One message as the probe saw it: its id, its wParam, and a copy of the times its lParam pointed
// at.
struct Sent {
    UINT msg;
    WPARAM wParam;
    // For DTM_SETRANGE, st[0] holds the low limit and st[1] the high one. For DTM_SETSYSTEMTIME
    // only st[0] is filled. For any other message both stay zero.
    SYSTEMTIME st[2];
};

// Records what the layer receives while it lives.
class Recorder {
public:
    Recorder() {
        probe::onCreate([this](const probe::Creation& c) { creations.push_back(c); });
        probe::onSend([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
            Sent s{msg, wParam, {}};
            // The times are copied during the send because lParam is only a pointer into the
            // sender's memory, and the assertions read them later.
            if (msg == DTM_SETRANGE) std::memcpy(s.st, reinterpret_cast<const void*>(lParam), 2 * sizeof(SYSTEMTIME));
            if (msg == DTM_SETSYSTEMTIME) std::memcpy(s.st, reinterpret_cast<const void*>(lParam), sizeof(SYSTEMTIME));
            sent.push_back(s);
        });
    }
    // Both hooks are cleared because their lambdas capture this; a hook left set would write into
    // a destroyed Recorder's vectors during a later test.
    ~Recorder() {
        probe::onCreate({});
        probe::onSend({});
    }
    std::vector<probe::Creation> creations;
    std::vector<Sent> sent;
};

// Compares bytewise with a value-initialised SYSTEMTIME, to recognise the zeroed time sent in
// place of an absent limit or date.
bool allZero(const SYSTEMTIME& st) {
    const SYSTEMTIME zero{};
    return std::memcmp(&st, &zero, sizeof st) == 0;
}

// Any time part left out defaults to zero, so at(2004, 3, 7) is 2004-03-07 00:00:00.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime{Date{y, mo, d}, Time{h, mi, s}}; }

// Looks up the widget registered for the handle in the window table, then its QDateTimeEdit child
// named "datetime", so a test can read the text the control shows.
QDateTimeEdit* editOf(std::int32_t handle) {
    return table::find(toHwnd(handle))->findChild<QDateTimeEdit*>(QStringLiteral("datetime"));
}

}  // namespace

class DatePickerWrapperTest : public QObject {
    Q_OBJECT

    QWidget host;
    // The host widget's handle serves as the parent for every window the tests create.
    std::int32_t parent() { return handleOf(&host); }

private slots:
    void constructorRegistersTheClass() {
        // Once the class is unregistered, a raw CreateWindowExA for it fails. of_create then
        // succeeds only because constructing the wrapper registered the class again.
        probe::unregisterClasses();
        QVERIFY(!CreateWindowExA(0, "SysDateTimePick32", "", WS_CHILD, 0, 0, 100, 20, toHwnd(parent()), nullptr,
                                 nullptr, nullptr));
        nvo wrapper;
        QVERIFY(wrapper.of_create(parent(), 0, 0, 0, 100, 20) != 0);
    }

    void createSumsTheStyleAndPassesTheArguments() {
        nvo wrapper;
        Recorder r;
        // The two flags sum to 3, and the wrapper adds 0x50000000 (WS_CHILD | WS_VISIBLE), giving
        // the 0x50000003 checked below.
        const std::int32_t h = wrapper.of_create(parent(), nvo::dts_updown + nvo::dts_shownone, 5, 6, 150, 25);
        QCOMPARE(r.creations.size(), size_t{1});
        const probe::Creation& c = r.creations[0];
        QCOMPARE(c.style, DWORD{0x50000003});
        QCOMPARE(c.exStyle, DWORD{0});
        QCOMPARE(c.className, std::string("SysDateTimePick32"));
        QCOMPARE(c.windowName, std::string());
        QCOMPARE(QRect(c.x, c.y, c.width, c.height), QRect(5, 6, 150, 25));
        QCOMPARE(c.parent, toHwnd(parent()));
        // The menu argument carries the child id, here 100.
        QCOMPARE(reinterpret_cast<std::intptr_t>(c.menu), std::intptr_t{100});
        QCOMPARE(c.instance, applicationInstance());
        QCOMPARE(c.param, nullptr);
        QCOMPARE(wrapper.of_gethandle(), h);
        QCOMPARE(toLong(c.result), h);

        // With a window present every argument is ignored and nothing is created.
        QCOMPARE(wrapper.of_create(0, 0x12345, 1, 1, 1, 1), h);
        QCOMPARE(r.creations.size(), size_t{1});

        // A style that already holds WS_CHILD is summed, not or-ed.
        nvo popup;
        popup.of_create(parent(), 0x40000000, 0, 0, 10, 10);
        // Summing WS_CHILD twice carries: 0x40000000 + 0x50000000 = 0x90000000, which is WS_POPUP
        // | WS_VISIBLE with WS_CHILD gone.
        QCOMPARE(r.creations.back().style, DWORD{0x90000000});
        popup.of_destroy();
    }

    void failedCreationLeavesTheWrapperWithoutWindow() {
        nvo wrapper;
        // 0x7ffffff0 names no window, so creation fails, 0 is returned and the handle stays -1.
        QCOMPARE(wrapper.of_create(0x7ffffff0, 0, 0, 0, 100, 20), 0);  // parent is no window
        QCOMPARE(wrapper.of_gethandle(), -1);
        probe::unregisterClasses();
        QCOMPARE(wrapper.of_create(parent(), 0, 0, 0, 100, 20), 0);
        QCOMPARE(wrapper.of_gethandle(), -1);
        // Construction registers the class again, as constructorRegistersTheClass shows, so later
        // tests can still create windows.
        nvo reregister;
    }

    // With no window, getters answer null or -1, setters answer false, and destroy answers true.
    // The Recorder proves that none of these sent a message.
    void withoutWindowEveryOperationGivesItsFixedResult() {
        nvo wrapper;
        Recorder r;
        NDateTime low = at(2004, 1, 1), high = at(2004, 2, 2);
        QCOMPARE(wrapper.of_getdatetime(), NDateTime());
        QCOMPARE(wrapper.of_getrange(low, high), -1);
        // of_getrange resets both out-parameters to null even when it fails.
        QVERIFY(!low && !high);
        QCOMPARE(wrapper.of_gethandle(), -1);
        QCOMPARE(wrapper.of_getmcolor(nvo::mcsc_text), -1);
        QVERIFY(!wrapper.of_setrange(at(2004, 1, 1), at(2005, 1, 1)));
        QVERIFY(!wrapper.of_setformat("yyyy"));
        QVERIFY(!wrapper.of_setmcolor(nvo::mcsc_text, 0xFF));
        QVERIFY(!wrapper.of_setdatetime(at(2004, 3, 7)));
        QVERIFY(wrapper.of_destroy());
        QVERIFY(r.sent.empty());
    }

    void sethandleAdoptsOnlyWindows() {
        nvo wrapper, other;
        const std::int32_t first = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
        const std::int32_t second = other.of_create(parent(), 0, 0, 30, 100, 20);
        // 0, -1 and a value that names no window are each ignored, and the wrapper keeps its first
        // window.
        for (const std::int32_t notAWindow : {0, -1, 0x7ffffff0}) {
            wrapper.of_sethandle(notAWindow);
            QCOMPARE(wrapper.of_gethandle(), first);
        }
        wrapper.of_sethandle(second);  // the current window is destroyed first
        QCOMPARE(wrapper.of_gethandle(), second);
        QVERIFY(!IsWindow(toHwnd(first)));
    }

    void destroyEndsTheWindowButNotTheWrapper() {
        nvo wrapper;
        const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
        QVERIFY(wrapper.of_destroy());
        QVERIFY(!IsWindow(toHwnd(h)));
        QCOMPARE(wrapper.of_gethandle(), -1);
        QVERIFY(wrapper.of_destroy());
        QVERIFY(wrapper.of_create(parent(), 0, 0, 0, 100, 20) != h);  // a new window, a new handle
    }

    void setrangeSendsFlagsForTheGivenLimits() {
        nvo wrapper;
        wrapper.of_create(parent(), 0, 0, 0, 100, 20);
        NDateTime low, high;
        // A fresh control has neither limit, so the flags are 0 and both outputs are null.
        QCOMPARE(wrapper.of_getrange(low, high), 0);
        QVERIFY(!low && !high);

        Recorder r;
        QVERIFY(wrapper.of_setrange(std::nullopt, at(2004, 6, 30, 23, 59, 59)));
        // wParam 2 is GDTR_MAX alone, so the low slot is sent zeroed. Below, 3 is GDTR_MIN |
        // GDTR_MAX.
        QCOMPARE(r.sent.back().wParam, WPARAM{2});
        QVERIFY(allZero(r.sent.back().st[0]));
        QCOMPARE(r.sent.back().st[1].wMonth, WORD{6});
        QCOMPARE(wrapper.of_getrange(low, high), 2);
        QCOMPARE(low, NDateTime());
        QCOMPARE(high, NDateTime(at(2004, 6, 30, 23, 59, 59)));

        QVERIFY(wrapper.of_setrange(at(2004, 1, 1), at(2004, 6, 30)));
        QCOMPARE(r.sent.back().wParam, WPARAM{3});
        QCOMPARE(wrapper.of_getrange(low, high), 3);
        QCOMPARE(low, NDateTime(at(2004, 1, 1)));
        QCOMPARE(high, NDateTime(at(2004, 6, 30)));

        // A date outside the range is answered TRUE but not taken: not reported as set.
        QVERIFY(wrapper.of_setdatetime(at(2004, 3, 7)));
        // 2004-07-01 lies after the high limit of 2004-06-30 00:00. The control keeps 03-07 and
        // the wrapper reports false.
        QVERIFY(!wrapper.of_setdatetime(at(2004, 7, 1)));
        QCOMPARE(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7)));

        QVERIFY(wrapper.of_setrange(std::nullopt, std::nullopt));
        QCOMPARE(r.sent.back().wParam, WPARAM{0});
        QCOMPARE(wrapper.of_getrange(low, high), 0);
        QVERIFY(!low && !high);
    }

    void setdatetimeSendsSecondsAndRefusesNullWithoutShowNone() {
        nvo wrapper, withNone;
        wrapper.of_create(parent(), 0, 0, 0, 100, 20);
        withNone.of_create(parent(), nvo::dts_shownone, 0, 30, 100, 20);
        Recorder r;
        QVERIFY(wrapper.of_setdatetime(at(2004, 3, 7, 13, 45, 10)));
        // wParam 0 is GDT_VALID. Milliseconds and day of week are sent as zero.
        QCOMPARE(r.sent.back().wParam, WPARAM{0});
        QCOMPARE(r.sent.back().st[0].wMilliseconds, WORD{0});
        QCOMPARE(r.sent.back().st[0].wDayOfWeek, WORD{0});
        QCOMPARE(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7, 13, 45, 10)));

        // Without dts_shownone, a null date is sent as GDT_NONE (wParam 1) with a zeroed time. It
        // is refused and the earlier value stays.
        QVERIFY(!wrapper.of_setdatetime(std::nullopt));
        QCOMPARE(r.sent.back().wParam, WPARAM{1});
        QVERIFY(allZero(r.sent.back().st[0]));
        QCOMPARE(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7, 13, 45, 10)));

        QVERIFY(withNone.of_setdatetime(std::nullopt));
        QCOMPARE(withNone.of_getdatetime(), NDateTime());
        QVERIFY(withNone.of_setdatetime(at(2004, 3, 7)));
        QCOMPARE(withNone.of_getdatetime(), NDateTime(at(2004, 3, 7)));
    }

    void millisecondsAndDayOfWeekAreNeverRead() {
        nvo wrapper;
        const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
        // SYSTEMTIME's field order is year, month, day of week, day, hour, minute, second,
        // milliseconds. So 5 is the day of week and 999 the milliseconds, and both are dropped on
        // reading.
        const SYSTEMTIME withFraction{2004, 3, 5, 7, 13, 45, 10, 999};
        QVERIFY(SendMessageA(toHwnd(h), DTM_SETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&withFraction)));
        QCOMPARE(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7, 13, 45, 10)));

        QCOMPARE(wrapper.of_getdatetime(nvo::systemtime{2004, 3, 5, 7, 13, 45, 10, 999}),
                 NDateTime(at(2004, 3, 7, 13, 45, 10)));
        // Every field starts at 9, so the zeros that come back prove that day of week and
        // milliseconds were overwritten, not left alone.
        nvo::systemtime st{9, 9, 9, 9, 9, 9, 9, 9};
        wrapper.of_getsystemtime(at(2004, 3, 7, 13, 45, 10), st);
        QCOMPARE(std::vector<int>({st.wyear, st.wmonth, st.wdayofweek, st.wday, st.whour, st.wminute, st.wsecond,
                                   st.wmilliseconds}),
                 std::vector<int>({2004, 3, 0, 7, 13, 45, 10, 0}));
    }

    void formatAndCalendarColors() {
        nvo wrapper;
        const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
        wrapper.of_setdatetime(at(2004, 3, 7));
        QVERIFY(wrapper.of_setformat("yyyy'-'MM'-'dd"));
        QCOMPARE(editOf(h)->text(), QStringLiteral("2004-03-07"));
        QVERIFY(wrapper.of_setformat(std::nullopt));
        // A null format returns the control to the locale's short date form.
        QCOMPARE(editOf(h)->text(), QLocale().toString(QDate(2004, 3, 7), QLocale::ShortFormat));

        QVERIFY(wrapper.of_setmcolor(nvo::mcsc_titletext, 0x000000));
        // The control answers with the previous colour, here 0 for black. That answer still counts
        // as a success, while index 6 below shows -1 meaning failure.
        QVERIFY(wrapper.of_setmcolor(nvo::mcsc_titletext, 0x123456));  // replaces black: still a success
        QCOMPARE(wrapper.of_getmcolor(nvo::mcsc_titletext), 0x123456);
        QVERIFY(!wrapper.of_setmcolor(6, 0x123456));  // no such colour: the control answers -1
        QCOMPARE(wrapper.of_getmcolor(6), -1);
    }
};

// Creates the application object and runs each private slot in turn.
QTEST_MAIN(DatePickerWrapperTest)
#include "test_datepicker_wrapper.moc"
