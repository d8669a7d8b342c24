#pragma once
// Dates, times of day and date-times with year..second, each possibly null.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vandra {

struct Date {
    int year = 1900, month = 1, day = 1;
    static bool valid(int y, int m, int d);
    static std::optional<Date> make(int y, int m, int d);
    static Date today();
    std::string toString() const;  // yyyy-mm-dd
    auto operator<=>(const Date&) const = default;
};

struct Time {
    int hour = 0, minute = 0, second = 0;
    static bool valid(int h, int mi, int s);
    static std::optional<Time> make(int h, int mi, int s);
    std::string toString() const;  // hh:mm:ss
    auto operator<=>(const Time&) const = default;
};

struct DateTime {
    Date date;
    Time time;
    DateTime() = default;
    explicit DateTime(Date d, Time t = {}) : date(d), time(t) {}
    static DateTime now();
    // "yyyy-mm-dd hh:mm:ss", "yyyy-mm-dd hh:mm", "yyyy-mm-dd", the same with '/',
    // and a trailing fraction of a second, which is dropped. Null when invalid.
    static std::optional<DateTime> parse(std::string_view text);
    std::string toString() const;  // yyyy-mm-dd hh:mm:ss
    auto operator<=>(const DateTime&) const = default;
};

// The earliest day the date pickers can show: a date before it could be
// stored but never chosen in a range, so imports refuse it.
inline constexpr Date kEarliestPickable{1601, 1, 1};

using NDate = std::optional<Date>;
using NTime = std::optional<Time>;
using NDateTime = std::optional<DateTime>;

// The conversions the windows use.
std::string integerToText(long long n);              // decimal digits, no leading zeros
std::string numberToText00(int n);                   // format "00": at least two digits
NDate textToDate(std::string_view text);              // yyyy-mm-dd or yyyy/mm/dd; null when invalid
NDateTime dateTimeOf(const NDate& d, const NTime& t);  // null in, null out

}  // namespace vandra
