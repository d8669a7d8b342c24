// nvo_comctl_datetime against the system's own "SysDateTimePick32" (Windows,
// or Wine's common controls): each message the wrapper sends, the SYSTEMTIME
// round trips, the range and the calendar colours. Where the system answers
// otherwise than this platform's stand-in (runtime/win32/datetimepick.cpp),
// the case says so and the README lists it.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "controls/nvo_comctl_datetime.h"
#include "runtime/win32/host.h"
#include "runtime/win32/win32.h"

using namespace vandra;
using nvo = nvo_comctl_datetime;

namespace {

DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime{Date{y, mo, d}, Time{h, mi, s}}; }

SYSTEMTIME st(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    return SYSTEMTIME{y, mo, 0, d, h, mi, s, ms};
}

LRESULT send(std::int32_t handle, UINT msg, WPARAM wParam, const void* lParam) {
    return SendMessageA(win32::toHwnd(handle), msg, wParam, reinterpret_cast<LPARAM>(lParam));
}

// A hidden top-level window to hold the pickers, as a window of the program would.
class NativePicker : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override { DestroyWindow(host_); }

    std::int32_t parent() const { return win32::toLong(host_); }

    HWND host_ = nullptr;
};

TEST_F(NativePicker, CreateMakesAChildWithTheSummedStyle) {
    nvo wrapper;
    const std::int32_t h = wrapper.of_create(parent(), nvo::dts_updown + nvo::dts_shownone, 5, 6, 150, 25);
    ASSERT_NE(h, 0);
    const HWND hwnd = win32::toHwnd(h);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetParent(hwnd), host_);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & 0xF0000003u, 0x50000003u);
    EXPECT_EQ(GetDlgCtrlID(hwnd), nvo::id_datetime);
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "SysDateTimePick32");
    EXPECT_EQ(wrapper.of_gethandle(), h);
    EXPECT_EQ(wrapper.of_create(0, 0x12345, 1, 1, 1, 1), h);  // a window exists: nothing new
}

TEST_F(NativePicker, FailedCreationLeavesNoWindow) {
    nvo wrapper;
    EXPECT_EQ(wrapper.of_create(0x7ffffff0, 0, 0, 0, 100, 20), 0);  // the parent is no window
    EXPECT_EQ(wrapper.of_gethandle(), -1);
    EXPECT_EQ(wrapper.of_create(0, 0, 0, 0, 100, 20), 0);  // a child window needs a parent
    EXPECT_EQ(wrapper.of_gethandle(), -1);
}

TEST_F(NativePicker, DestroyAndAdopt) {
    nvo wrapper, other;
    const std::int32_t first = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
    const std::int32_t second = other.of_create(parent(), 0, 0, 30, 100, 20);
    for (const std::int32_t notAWindow : {0, -1, 0x7ffffff0}) {
        wrapper.of_sethandle(notAWindow);
        EXPECT_EQ(wrapper.of_gethandle(), first);
    }
    wrapper.of_sethandle(second);
    EXPECT_EQ(wrapper.of_gethandle(), second);
    EXPECT_FALSE(IsWindow(win32::toHwnd(first)));
    EXPECT_TRUE(wrapper.of_destroy());
    EXPECT_FALSE(IsWindow(win32::toHwnd(second)));
    EXPECT_EQ(wrapper.of_gethandle(), -1);
    EXPECT_TRUE(wrapper.of_destroy());
}

TEST_F(NativePicker, DateTimeRoundTripsToTheSecond) {
    nvo wrapper, withNone;
    const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
    withNone.of_create(parent(), nvo::dts_shownone, 0, 30, 100, 20);
    const DateTime cases[] = {at(2004, 3, 7, 13, 45, 10), at(2024, 2, 29), at(1999, 12, 31, 23, 59, 59),
                              at(2026, 1, 1, 0, 0, 1), at(9999, 12, 30, 23, 59, 59)};
    for (const DateTime& dt : cases) {
        EXPECT_TRUE(wrapper.of_setdatetime(dt));
        EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(dt));
    }

    // What the wrapper sends: milliseconds and day of the week 0; what the
    // control answers: the day of the week filled in, which the wrapper ignores.
    ASSERT_TRUE(wrapper.of_setdatetime(at(2004, 3, 7, 13, 45, 10)));
    SYSTEMTIME got{};
    ASSERT_EQ(send(h, DTM_GETSYSTEMTIME, 0, &got), GDT_VALID);
    EXPECT_EQ(got.wMilliseconds, 0);
    EXPECT_EQ(got.wDayOfWeek, 0);  // 7 March 2004 was a Sunday
    const SYSTEMTIME withFraction = st(2004, 3, 8, 13, 45, 10, 999);
    ASSERT_TRUE(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &withFraction));
    EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 8, 13, 45, 10)));

    // No date: refused without DTS_SHOWNONE, the date kept; taken with it.
    EXPECT_FALSE(wrapper.of_setdatetime(std::nullopt));
    EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 8, 13, 45, 10)));
    EXPECT_TRUE(withNone.of_setdatetime(std::nullopt));
    EXPECT_EQ(withNone.of_getdatetime(), NDateTime());
    EXPECT_TRUE(withNone.of_setdatetime(at(2004, 3, 7)));
    EXPECT_EQ(withNone.of_getdatetime(), NDateTime(at(2004, 3, 7)));
}

// The control answers TRUE for a valid date outside what it can hold and
// keeps its date; the wrapper reads the date back and reports it not set.
TEST_F(NativePicker, DateOutsideTheRangeIsNotReportedAsSet) {
    nvo wrapper;
    wrapper.of_create(parent(), 0, 0, 0, 100, 20);
    ASSERT_TRUE(wrapper.of_setdatetime(at(2004, 3, 7)));
    EXPECT_FALSE(wrapper.of_setdatetime(at(1600, 12, 31)));
    EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7)));

    ASSERT_TRUE(wrapper.of_setrange(at(2004, 1, 1), at(2004, 6, 30)));
    EXPECT_FALSE(wrapper.of_setdatetime(at(2004, 7, 1)));
    EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7)));
    EXPECT_TRUE(wrapper.of_setdatetime(at(2004, 6, 30)));
    EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 6, 30)));
}

TEST_F(NativePicker, NewPickerHoldsNow) {
    SYSTEMTIME before{};
    GetLocalTime(&before);
    nvo wrapper;
    const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
    SYSTEMTIME now{};
    ASSERT_EQ(send(h, DTM_GETSYSTEMTIME, 0, &now), GDT_VALID);
    EXPECT_EQ(now.wYear, before.wYear);
    EXPECT_EQ(now.wMonth, before.wMonth);
    EXPECT_EQ(now.wDay, before.wDay);
    EXPECT_EQ(now.wDayOfWeek, before.wDayOfWeek);
}

// Messages sent past the wrapper: what the control makes of values the
// wrapper never sends, so the stand-in can answer the same.
TEST_F(NativePicker, SetSystemTimeAnswers) {
    nvo wrapper;
    const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
    const SYSTEMTIME start = st(2004, 3, 7, 13, 45, 10);
    const struct {
        const char* name;
        WPARAM flag;
        SYSTEMTIME time;
        LRESULT answer;
        bool taken;
    } cases[] = {
        {"valid", GDT_VALID, st(2010, 5, 6, 7, 8, 9), TRUE, true},
        {"month 13", GDT_VALID, st(2004, 13, 1), FALSE, false},
        {"hour 24", GDT_VALID, st(2004, 3, 7, 24), FALSE, false},
        {"second 60", GDT_VALID, st(2004, 3, 7, 0, 0, 60), FALSE, false},
        {"no date without DTS_SHOWNONE", GDT_NONE, SYSTEMTIME{}, FALSE, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(send(h, DTM_SETSYSTEMTIME, GDT_VALID, &start));
        EXPECT_EQ(send(h, DTM_SETSYSTEMTIME, c.flag, &c.time), c.answer) << c.name;
        SYSTEMTIME got{};
        ASSERT_EQ(send(h, DTM_GETSYSTEMTIME, 0, &got), GDT_VALID);
        const SYSTEMTIME& expected = c.taken ? c.time : start;
        EXPECT_EQ(std::make_tuple(got.wYear, got.wMonth, got.wDay, got.wHour, got.wMinute, got.wSecond),
                  std::make_tuple(expected.wYear, expected.wMonth, expected.wDay, expected.wHour, expected.wMinute,
                                  expected.wSecond))
            << c.name;
    }
}

TEST_F(NativePicker, RangeFlagsChooseTheLimits) {
    nvo wrapper;
    const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
    NDateTime low = at(1999, 9, 9), high = at(1999, 9, 9);
    EXPECT_EQ(wrapper.of_getrange(low, high), 0);
    EXPECT_FALSE(low || high);

    ASSERT_TRUE(wrapper.of_setdatetime(at(2004, 3, 7)));
    EXPECT_TRUE(wrapper.of_setrange(std::nullopt, at(2004, 6, 30, 23, 59, 59)));
    EXPECT_EQ(wrapper.of_getrange(low, high), nvo::gdtr_max);
    EXPECT_EQ(low, NDateTime());
    EXPECT_EQ(high, NDateTime(at(2004, 6, 30, 23, 59, 59)));

    EXPECT_TRUE(wrapper.of_setrange(at(2004, 1, 1), at(2004, 6, 30)));
    EXPECT_EQ(wrapper.of_getrange(low, high), nvo::gdtr_min + nvo::gdtr_max);
    EXPECT_EQ(low, NDateTime(at(2004, 1, 1)));
    EXPECT_EQ(high, NDateTime(at(2004, 6, 30)));

    // Crossed limits are taken swapped.
    EXPECT_TRUE(wrapper.of_setrange(at(2004, 6, 30), at(2004, 1, 1)));
    EXPECT_EQ(wrapper.of_getrange(low, high), nvo::gdtr_min + nvo::gdtr_max);
    EXPECT_EQ(low, NDateTime(at(2004, 1, 1)));
    EXPECT_EQ(high, NDateTime(at(2004, 6, 30)));

    // A limit that is no date is refused and the range stays.
    const SYSTEMTIME invalid[2] = {st(2004, 2, 30), st(2004, 6, 30)};
    EXPECT_EQ(send(h, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, invalid), FALSE);
    EXPECT_EQ(wrapper.of_getrange(low, high), nvo::gdtr_min + nvo::gdtr_max);

    // The system's picker keeps a date outside a new range (the stand-in
    // moves it in, since its Qt editor cannot hold one outside).
    ASSERT_TRUE(wrapper.of_setrange(std::nullopt, std::nullopt));
    ASSERT_TRUE(wrapper.of_setdatetime(at(2004, 3, 7)));
    ASSERT_TRUE(wrapper.of_setrange(at(2005, 1, 1), at(2005, 12, 31)));
    EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7)));

    EXPECT_TRUE(wrapper.of_setrange(std::nullopt, std::nullopt));
    EXPECT_EQ(wrapper.of_getrange(low, high), 0);
    EXPECT_FALSE(low || high);
}

TEST_F(NativePicker, CalendarColorsAnswerThePreviousColor) {
    nvo wrapper;
    const std::int32_t h = wrapper.of_create(parent(), 0, 0, 0, 100, 20);
    const LRESULT background = SendMessageA(win32::toHwnd(h), DTM_GETMCCOLOR, MCSC_MONTHBK, 0);
    EXPECT_NE(background, -1);
    EXPECT_EQ(SendMessageA(win32::toHwnd(h), DTM_SETMCCOLOR, MCSC_MONTHBK, 0x0000FF), background);
    EXPECT_TRUE(wrapper.of_setmcolor(nvo::mcsc_titletext, 0x000000));
    EXPECT_TRUE(wrapper.of_setmcolor(nvo::mcsc_titletext, 0x123456));  // replaces black: still a success
    EXPECT_EQ(wrapper.of_getmcolor(nvo::mcsc_titletext), 0x123456);
    for (std::int16_t index = nvo::mcsc_background; index <= nvo::mcsc_trailingtext; ++index) {
        EXPECT_TRUE(wrapper.of_setmcolor(index, 0x010203 * (index + 1))) << index;
        EXPECT_EQ(wrapper.of_getmcolor(index), 0x010203 * (index + 1)) << index;
    }
    EXPECT_FALSE(wrapper.of_setmcolor(6, 0x123456));  // no such colour: the control answers -1
    EXPECT_EQ(wrapper.of_getmcolor(6), -1);
}

// The shown text of a few pictures, as the stand-in shows them (the Chinese
// picture only where the narrow code page is UTF-8).
TEST_F(NativePicker, FormatPicturesAreTaken) {
    nvo wrapper;
    const HWND hwnd = win32::toHwnd(wrapper.of_create(parent(), 0, 0, 0, 100, 20));
    ASSERT_TRUE(wrapper.of_setdatetime(at(2004, 3, 7, 13, 5, 9)));
    const struct {
        const char* picture;
        const char* text;
    } shown[] = {{"yyyy'-'MM'-'dd", "2004-03-07"},
                 {"dd'/'MM'/'yyyy HH':'mm", "07/03/2004 13:05"},
                 {"yyyy-M-d H:m:s", "2004-3-7 13:5:9"},
                 {"yy.MM.dd hh:mm tt", "04.03.07 01:05 PM"}};
    for (const auto& c : shown) {
        EXPECT_TRUE(wrapper.of_setformat(c.picture)) << c.picture;
        char text[64] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.picture;
    }
    ASSERT_TRUE(wrapper.of_setdatetime(at(2004, 3, 7, 13, 45, 10)));
    for (const char* picture : {"yyyy'-'MM'-'dd", "yyyy'\xE5\xB9\xB4'MM'\xE6\x9C\x88'dd'\xE6\x97\xA5'", "dd'/'MM'/'yyyy HH':'mm"}) {
        EXPECT_TRUE(wrapper.of_setformat(picture)) << picture;
        EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7, 13, 45, 10))) << picture;
    }
    EXPECT_TRUE(wrapper.of_setformat(std::nullopt));
    EXPECT_EQ(wrapper.of_getdatetime(), NDateTime(at(2004, 3, 7, 13, 45, 10)));  // a date-only format keeps the time
}

}  // namespace
