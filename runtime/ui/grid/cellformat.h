#pragma once
// The text a grid cell shows for a value under a display format:
//   "[general]", "[General]" or empty: the default for the value's type
//       (decimals in plain notation without trailing zeros, date-times
//       yyyy-mm-dd hh:mm:ss, texts as they stand);
//   "0.000", "0.00": fixed places, rounded half away from zero;
//   "###,##0.###": thousands separators and up to three decimals;
//   "[shortdate] [time]": the default locale's short date with the year in
//       four digits, then its time of day to the second (2024/3/7 15:30:45).
// Texts are shown as they stand whatever the format; null shows nothing.
// Formatting never throws: a decimal whose rounding leaves the decimal range
// shows kNoRoom, never other digits.
#include <QLocale>
#include <QString>
#include <string>

#include "runtime/values/value.h"

namespace vandra::ui::grid {

// Shown for a number that cannot be shown whole.
inline const QString kNoRoom = QStringLiteral("###");

QString formatCell(const Value& value, const std::string& format);
QString formatDecimal(const Decimal& value, const std::string& format);
QString formatDateTime(const DateTime& value, const std::string& format);
// The Qt format "[shortdate] [time]" stands for in a locale.
QString shortDateTimeFormat(const QLocale& locale);

// "1234567.5" -> "1,234,567.5": separators every three digits before the point.
std::string groupThousands(const std::string& plain);

// Number of decimal places a picture such as "###,##0.###" allows (3), or -1
// when it has no point.
int placesOfPicture(const std::string& picture);

}  // namespace vandra::ui::grid
