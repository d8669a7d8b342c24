// Win32 format pictures shown through the Qt display format they become, and
// SYSTEMTIME conversions of the picker.
#include <gtest/gtest.h>

#include <QLocale>

#include "runtime/win32/format_picture.h"
#include "runtime/win32/systemtime.h"

using namespace vandra::win32;

namespace {

// The fixed moment, 2004-03-07 13:05:09 UTC, is a Sunday; the C locale keeps day and month names
// in English whatever the system locale.
QString shown(const char* picture) {
    const QDateTime dt(QDate(2004, 3, 7), QTime(13, 5, 9), Qt::UTC);
    return QLocale::c().toString(dt, displayFormatFromPicture(picture));
}

}  // namespace

TEST(FormatPicture, ShowsFieldsAndLiteralsAsTheSystemDoes) {
    const struct {
        const char* picture;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd", "2004-03-07"},
        {"yyyy'-'MM'-'dd", "2004-03-07"},
        {"yyyy'\xE5\xB9\xB4'M'\xE6\x9C\x88'd'\xE6\x97\xA5'", "2004\xE5\xB9\xB4" "3\xE6\x9C\x88" "7\xE6\x97\xA5"},
        {"yyyy\xE5\xB9\xB4MM\xE6\x9C\x88", "2004\xE5\xB9\xB4" "03\xE6\x9C\x88"},
        {"dddd, MMMM d", "Sunday, March 7"},
        {"ddd dd MMM", "Sun 07 Mar"},
        {"ddddd", "Sunday"},
        {"yy/yyy/yyyy/yyyyy", "04/2004/2004/2004"},
        {"hh:mm:ss tt", "01:05:09 PM"},
        {"h t", "1 PM"},
        {"H:m:s", "13:5:9"},
        {"HH'h'mm", "13h05"},
        {"'It''s' d", "It's 7"},
        {"''d''", "'7'"},
        {"d X M", "7  3"},
        {"d 'of' M, zz", "7 of 3, zz"},  // z is no field of the picture, though it is one in Qt
        {"", ""},
    };
    // For "d X M", X is no field and is dropped while both spaces stay, which gives "7  3".
    for (const auto& c : cases) EXPECT_EQ(shown(c.picture).toStdString(), c.text) << c.picture;
}

TEST(SystemTime, RefusesFieldsOutOfRange) {
    // Each entry breaks one field: month 13, 30 February, month and day 0, hour 24, minute 60,
    // second 60, and 1000 milliseconds.
    const SYSTEMTIME bad[] = {
        {2004, 13, 0, 1, 0, 0, 0, 0}, {2004, 2, 0, 30, 0, 0, 0, 0}, {2004, 0, 0, 0, 0, 0, 0, 0},
        {2004, 3, 0, 7, 24, 0, 0, 0}, {2004, 3, 0, 7, 0, 60, 0, 0}, {2004, 3, 0, 7, 0, 0, 60, 0},
        {2004, 3, 0, 7, 0, 0, 0, 1000},
    };
    for (const SYSTEMTIME& st : bad) EXPECT_FALSE(fromSystemTime(st)) << st.wMonth << "/" << st.wDay;
    // 2004 is a leap year, so 29 February is accepted, with every time field at its highest value.
    EXPECT_TRUE(fromSystemTime({2004, 2, 0, 29, 23, 59, 59, 999}));
}

TEST(SystemTime, RoundTripFillsTheDayOfWeek) {
    // The input carries 6 as the day of the week; the round trip replaces it with the weekday
    // computed from the date.
    const SYSTEMTIME st = toSystemTime(*fromSystemTime({2004, 3, 6, 7, 13, 5, 9, 250}));
    EXPECT_EQ(st.wYear, 2004);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 7);
    EXPECT_EQ(st.wDayOfWeek, 0);  // a Sunday, whatever the caller put there
    EXPECT_EQ(st.wHour, 13);
    EXPECT_EQ(st.wMinute, 5);
    EXPECT_EQ(st.wSecond, 9);
    EXPECT_EQ(st.wMilliseconds, 250);
}
