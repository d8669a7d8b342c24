/*
 * Converts between SYSTEMTIME and UTC QDateTime, rejecting out-of-range fields on the way in and
 * filling every field on the way out.
 */
#include "runtime/win32/systemtime.h"

namespace vandra::win32 {

std::optional<QDateTime> fromSystemTime(const SYSTEMTIME& st) {
    const QDate date(st.wYear, st.wMonth, st.wDay);
    const QTime time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

SYSTEMTIME toSystemTime(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Qt numbers weekdays Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and leaves Monday to
    // Saturday as 1 to 6.
    return SYSTEMTIME{static_cast<WORD>(d.year()),   static_cast<WORD>(d.month()),  static_cast<WORD>(d.dayOfWeek() % 7),
                      static_cast<WORD>(d.day()),    static_cast<WORD>(t.hour()),   static_cast<WORD>(t.minute()),
                      static_cast<WORD>(t.second()), static_cast<WORD>(t.msec())};
}

QDateTime earliestPickable() { return QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC); }
QDateTime latestPickable() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC); }

}  // namespace vandra::win32
