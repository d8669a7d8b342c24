#pragma once
// SYSTEMTIME to and from the picker's wall-clock date-times. The picker keeps
// its date-times as UTC (Qt::UTC) so that no daylight-saving gap shifts a time.
#include <QDateTime>
#include <optional>

#include "runtime/win32/win32.h"

namespace vandra::win32 {

// Null when a field is out of its range (month 13, 30 February, hour 24,
// 1000 milliseconds). The day of the week is not read, as the system does not.
std::optional<QDateTime> fromSystemTime(const SYSTEMTIME& st);

// All fields, the day of the week (0 Sunday) included.
SYSTEMTIME toSystemTime(const QDateTime& dt);

// The picker's bounds when no range is set.
QDateTime earliestPickable();
QDateTime latestPickable();

}  // namespace vandra::win32
