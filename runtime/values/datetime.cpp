/*
 * Parses and prints dates, times of day and date-times in year-first form, with ranges kept in
 * valid(): year 1 to 9999, real month lengths with Gregorian leap years, hours 0 to 23, and
 * minutes and seconds 0 to 59. parse is the single reader; textToDate narrows it to a date alone
 * and dateTimeOf joins a date and a time, both passing null through.
 */
#include "runtime/values/datetime.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vandra {
namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must already be 1 to 12; valid checks it before calling here, as && stops early.
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Reads exactly `width` digits (or 1..width when width is negative) at pos.
bool readNumber(std::string_view s, size_t& pos, int minDigits, int maxDigits, int& out) {
    // Reads digits up to maxDigits and fails when fewer than minDigits were read; pos ends after
    // the last digit read.
    int n = 0, count = 0;
    while (pos < s.size() && count < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        n = n * 10 + (s[pos++] - '0');
        ++count;
    }
    out = n;
    return count >= minDigits;
}

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

}  // namespace

bool Date::valid(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysIn(y, m);
}
std::optional<Date> Date::make(int y, int m, int d) {
    if (!valid(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}
Date Date::today() { return DateTime::now().date; }
std::string Date::toString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

bool Time::valid(int h, int mi, int s) {
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}
std::optional<Time> Time::make(int h, int mi, int s) {
    if (!valid(h, mi, s)) return std::nullopt;
    return Time{h, mi, s};
}
std::string Time::toString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
    return buf;
}

DateTime DateTime::now() {
    const std::tm tm = localNow();
    return DateTime{Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday},
                    Time{tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)}};
}

std::optional<DateTime> DateTime::parse(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    size_t p = 0;
    int y, m, d, h = 0, mi = 0, sec = 0;
    // The year takes exactly four digits and chooses the separator; the month must be followed by
    // that same one, so "2024-03/07" is null.
    if (!readNumber(s, p, 4, 4, y) || p >= s.size() || (s[p] != '-' && s[p] != '/')) return std::nullopt;
    const char sep = s[p++];
    if (!readNumber(s, p, 1, 2, m) || p >= s.size() || s[p++] != sep) return std::nullopt;
    if (!readNumber(s, p, 1, 2, d)) return std::nullopt;
    if (p < s.size()) {
        if (s[p] != ' ' && s[p] != 'T') return std::nullopt;
        while (p < s.size() && (s[p] == ' ' || s[p] == 'T')) ++p;
        // Example: "2024/3/7 9:05" gives 2024-03-07 09:05:00. Minutes and seconds need two digits,
        // so "9:5" is null.
        if (!readNumber(s, p, 1, 2, h) || p >= s.size() || s[p++] != ':') return std::nullopt;
        if (!readNumber(s, p, 2, 2, mi)) return std::nullopt;
        if (p < s.size() && s[p] == ':') {
            ++p;
            if (!readNumber(s, p, 2, 2, sec)) return std::nullopt;
            if (p < s.size() && s[p] == '.') {  // fraction of a second: dropped
                ++p;
                int frac;
                // More than nine fraction digits leaves p short of the end, so the check below
                // makes the text null.
                if (!readNumber(s, p, 1, 9, frac)) return std::nullopt;
            }
        }
        if (p != s.size()) return std::nullopt;
    }
    // Digits are read before the range checks, so "2023-02-29" parses and is then refused here.
    if (!Date::valid(y, m, d) || !Time::valid(h, mi, sec)) return std::nullopt;
    return DateTime{Date{y, m, d}, Time{h, mi, sec}};
}

std::string DateTime::toString() const { return date.toString() + " " + time.toString(); }

std::string integerToText(long long n) { return std::to_string(n); }

std::string numberToText00(int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

NDate textToDate(std::string_view text) {
    // Rejecting any colon means text with a time is null, not cut down to its date.
    if (text.find(':') != std::string_view::npos) return std::nullopt;  // a date carries no time
    const auto dt = DateTime::parse(text);
    if (!dt) return std::nullopt;
    return dt->date;
}

NDateTime dateTimeOf(const NDate& d, const NTime& t) {
    if (!d || !t) return std::nullopt;
    return DateTime{*d, *t};
}

}  // namespace vandra
