/*
 * Implements Decimal as a signed 128-bit count of units and a scale, the count kept within 38
 * decimal digits and the scale between 0 and kMaxScale after fromUnits. Every result goes through
 * fromUnits, which turns a negative scale into more units and rounds a scale above kMaxScale down
 * to it, so arithmetic, parse and rescaling share one set of limits. Operations that cannot stay
 * in range throw DecimalOverflow; parse turns that into null, and the NDecimal operators pass null
 * through before touching the values.
 */
#include "runtime/values/decimal.h"

#include <algorithm>
#include <cctype>

namespace vandra {
namespace {

using i128 = __int128;

constexpr i128 pow10(int n) {
    i128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}
constexpr i128 kLimit = pow10(38);  // 38 significant digits at most

// Both limits are exclusive: 10^38 - 1 is the largest magnitude allowed.
bool inRange(i128 v) { return v < kLimit && v > -kLimit; }

// Multiplies by 10^n; false when the result leaves the 38-digit range.
bool scaleUp(i128& v, int n) {
    for (int i = 0; i < n; ++i) {
        if (__builtin_mul_overflow(v, i128(10), &v) || !inRange(v)) return false;
    }
    return true;
}

i128 absValue(i128 v) { return v < 0 ? -v : v; }

// Divides by 10^n, rounding an exact half away from zero.
i128 divideRounded(i128 v, int n) {
    if (n <= 0) return v;
    // Past 38 places every in-range value is less than half of 10^n, so the rounded result is 0.
    if (n > 38) return 0;
    const i128 d = pow10(n);
    i128 q = v / d;
    // Example: 125 at n = 1 gives q = 12 and r = 5, and 5 >= 10 - 5 rounds to 13; -125 gives -13.
    const i128 r = absValue(v % d);
    // r >= d - r rather than 2r >= d: at n = 38 twice the remainder leaves the 128-bit range.
    if (r >= d - r) q += (v < 0 ? -1 : 1);
    return q;
}

}  // namespace

Decimal Decimal::fromUnits(i128 units, int scale) {
    if (!inRange(units)) throw DecimalOverflow();
    Decimal d;
    d.units_ = units;
    d.scale_ = scale;
    if (scale < 0) {
        if (!scaleUp(d.units_, -scale)) throw DecimalOverflow();
        d.scale_ = 0;
    } else if (scale > kMaxScale) {
        // Rounds away the places past kMaxScale, so a value with 30 places keeps 28.
        d.units_ = divideRounded(units, scale - kMaxScale);
        d.scale_ = kMaxScale;
    }
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view s) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    i128 units = 0;
    int scale = 0, digits = 0, significant = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.' && !point) { point = true; continue; }
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        ++digits;
        // Leading zeros before the point add nothing; zeros after the point still count toward the
        // scale, so "0.000123" gives 123 at scale 6 with 3 significant digits.
        if (units == 0 && c == '0' && !point) continue;
        if (units != 0 || c != '0') ++significant;
        if (significant > 38) return std::nullopt;
        units = units * 10 + (c - '0');
        if (point) ++scale;
    }
    if (digits == 0) return std::nullopt;
    int exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        if (i >= s.size()) return std::nullopt;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 100) return std::nullopt;
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;
    try {
        // Example: "5.0e-05" reads 50 at scale 1, the exponent raises the scale to 6, and
        // normalizing gives 5 at scale 5, that is 0.00005. Without an exponent the trailing zeros
        // typed are kept.
        return fromUnits(negative ? -units : units, scale - exponent).normalizedIfExponent(exponent);
    } catch (const DecimalOverflow&) {
        return std::nullopt;
    }
}

Decimal Decimal::normalizedIfExponent(int exponent) const {
    return exponent == 0 ? *this : normalized();
}

std::string Decimal::toString() const {
    i128 v = absValue(units_);
    std::string digits;
    do {
        digits.push_back(char('0' + int(v % 10)));
        v /= 10;
    } while (v != 0);
    while (int(digits.size()) <= scale_) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    if (scale_ > 0) digits.insert(digits.end() - scale_, '.');
    if (units_ < 0) digits.insert(digits.begin(), '-');
    return digits;
}

std::string Decimal::toFixed(int places) const {
    places = std::max(places, 0);
    const Decimal rounded = round(places);  // never more than `places` places
    std::string text = rounded.toString();
    if (rounded.scale_ < places) {
        if (rounded.scale_ == 0) text += '.';
        // Example: 504 at scale 0 with two places gives "504", then "504.00".
        text.append(size_t(places - rounded.scale_), '0');
    }
    return text;
}

Decimal Decimal::round(int places) const {
    places = std::max(places, 0);
    if (places >= scale_) return *this;
    return fromUnits(divideRounded(units_, scale_ - places), places);
}

Decimal Decimal::normalized() const {
    Decimal d = *this;
    while (d.scale_ > 0 && d.units_ % 10 == 0) {
        d.units_ /= 10;
        --d.scale_;
    }
    return d;
}

Decimal Decimal::withScale(int scale) const {
    if (scale <= scale_) return round(scale);
    Decimal d = *this;
    if (!scaleUp(d.units_, scale - scale_)) throw DecimalOverflow();
    d.scale_ = scale;
    return d;
}

int Decimal::integerDigits() const {
    // Counts the digits of the integer part only, so 0 for any magnitude below 1.
    i128 v = absValue(units_) / pow10(scale_);
    int n = 0;
    while (v != 0) { v /= 10; ++n; }
    return n;
}

bool Decimal::fits(int precision, int scale) const {
    const Decimal n = normalized();
    // Example: 123.40 with fits(5, 2) normalizes to 123.4; scale 1 is within 2 and its 3 integer
    // digits are within 5 - 2.
    return n.scale_ <= scale && n.integerDigits() <= precision - scale;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    i128 x = a.units_, y = b.units_;
    const int s = std::max(a.scale_, b.scale_);
    // Both sides are brought to the larger scale before adding, and that aligning can itself
    // overflow.
    if (!scaleUp(x, s - a.scale_) || !scaleUp(y, s - b.scale_)) throw DecimalOverflow();
    i128 r;
    if (__builtin_add_overflow(x, y, &r)) throw DecimalOverflow();
    return Decimal::fromUnits(r, s);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    i128 r;
    if (!__builtin_mul_overflow(a.units_, b.units_, &r) && inRange(r))
        return Decimal::fromUnits(r, a.scale_ + b.scale_);
    // When the raw product is out of range, trailing zeros are dropped from both factors and the
    // product is tried again; fromUnits then rounds a summed scale above kMaxScale.
    const Decimal x = a.normalized(), y = b.normalized();
    if (__builtin_mul_overflow(x.units_, y.units_, &r) || !inRange(r)) throw DecimalOverflow();
    return Decimal::fromUnits(r, x.scale_ + y.scale_);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int sa = (a.units_ > 0) - (a.units_ < 0);
    const int sb = (b.units_ > 0) - (b.units_ < 0);
    if (sa != sb) return sa <=> sb;
    i128 x = a.units_, y = b.units_;
    const int s = std::max(a.scale_, b.scale_);
    // Only the operand with the smaller scale is scaled at all, so at most one of these can fail.
    const bool okX = scaleUp(x, s - a.scale_), okY = scaleUp(y, s - b.scale_);
    if (okX && okY) return x <=> y;
    // The one that could not be scaled is the larger in magnitude.
    const bool aBigger = !okX;
    // For positives the operand that failed to scale is greater; for negatives it is less.
    return (aBigger == (sa > 0)) ? std::strong_ordering::greater : std::strong_ordering::less;
}

NDecimal operator+(const NDecimal& a, const NDecimal& b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}
NDecimal operator-(const NDecimal& a, const NDecimal& b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}
NDecimal operator*(const NDecimal& a, const NDecimal& b) {
    if (!a || !b) return std::nullopt;
    return *a * *b;
}
NDecimal round(const NDecimal& v, int places) {
    if (!v) return std::nullopt;
    return v->round(places);
}
std::optional<bool> equals(const NDecimal& a, const NDecimal& b) {
    if (!a || !b) return std::nullopt;
    return *a == *b;
}

}  // namespace vandra
