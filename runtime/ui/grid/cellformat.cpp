/*
 * Turns a Value into a grid cell's text under a display format string. formatCell dispatches on
 * the variant's alternative: decimals go through formatDecimal, which picks fixed places, a
 * grouped picture or plain notation; date-times go through formatDateTime; strings pass as they
 * are.
 */
#include "runtime/ui/grid/cellformat.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "runtime/engine/picture.h"

namespace vandra::ui::grid {
namespace {

using namespace engine::picture;

}  // namespace

int placesOfPicture(const std::string& picture) {
    const auto point = picture.find('.');
    // Places are counted after the first point: "###,##0.###" has size 11 and its point at 7, so
    // 11 - 7 - 1 = 3.
    return point == std::string::npos ? -1 : int(picture.size() - point - 1);
}

std::string groupThousands(const std::string& plain) {
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string body = negative ? plain.substr(1) : plain;
    const auto point = body.find('.');
    const std::string digits = body.substr(0, point);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of digits from it to the end is a multiple of
        // three: for "1234567", before index 1 (6 left) and index 4 (3 left); the fraction is
        // appended ungrouped.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (negative ? "-" : "") + grouped + (point == std::string::npos ? "" : body.substr(point));
}

QString formatDecimal(const Decimal& value, const std::string& format) {
    try {
        if (const int places = fixedPlaces(format); places >= 0) return QString::fromStdString(value.toFixed(places));
        if (isGrouped(format)) {
            // A grouped format without a point rounds to whole numbers, since placesOfPicture
            // gives -1 and max lifts it to 0.
            const int places = std::max(placesOfPicture(format), 0);
            return QString::fromStdString(groupThousands(value.round(places).toPlainString()));
        }
        return QString::fromStdString(value.toPlainString());
    } catch (const DecimalOverflow&) {
        return kNoRoom;  // rounded up beyond 38 digits
    }
}

QString shortDateTimeFormat(const QLocale& locale) {
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // A date written with a two-digit year field is widened to four digits; a format that already
    // has "yyyy" is left alone.
    if (!date.contains(QStringLiteral("yyyy"))) date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QString time = locale.timeFormat(QLocale::LongFormat);
    time.remove(QLatin1Char('t'));  // the time zone, which the value does not carry
    return date + QLatin1Char(' ') + time.trimmed();
}

QString formatDateTime(const DateTime& value, const std::string& format) {
    if (format == "[shortdate] [time]") {
        const QDateTime shown(QDate(value.date.year, value.date.month, value.date.day),
                              QTime(value.time.hour, value.time.minute, value.time.second));
        const QLocale locale;
        return locale.toString(shown, shortDateTimeFormat(locale));
    }
    // The full, unambiguous date with four-digit year, then the time of day.
    return QString::fromStdString(value.date.toString() + " " + value.time.toString());
}

QString formatCell(const Value& value, const std::string& format) {
    if (const auto* d = std::get_if<Decimal>(&value)) return formatDecimal(*d, isGeneral(format) ? "" : format);
    if (const auto* t = std::get_if<DateTime>(&value)) return formatDateTime(*t, format);
    if (const auto* s = std::get_if<std::string>(&value)) return QString::fromStdString(*s);
    // Null, and any other alternative, shows an empty text.
    return {};
}

}  // namespace vandra::ui::grid
