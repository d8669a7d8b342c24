#pragma once
// Exact base-ten numbers for money and weights: a 128-bit integer count of
// units and a scale (number of decimal places). No binary floating point.
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vandra {

// Raised when a result does not fit 38 significant digits.
struct DecimalOverflow : std::overflow_error {
    DecimalOverflow() : std::overflow_error("decimal overflow") {}
};

class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    Decimal(long long v) : units_(v), scale_(0) {}  // NOLINT: implicit from integers is natural here
    static Decimal fromUnits(__int128 units, int scale);
    // 64-bit units with a scale from 0 to kMaxScale need no check: what a
    // stored cell holds, built in place where it is read into.
    struct SmallUnits {
        int64_t units;
        int scale;
    };
    explicit Decimal(SmallUnits u) : units_(u.units), scale_(u.scale) {}

    // Accepts an optional sign, digits with one optional point, and an optional
    // exponent ("5.0e-05", as SQLite returns small numbers). Blanks around are allowed.
    static std::optional<Decimal> parse(std::string_view text);

    // Plain notation with exactly scale() places ("504.00", "-0.004").
    std::string toString() const;
    // Plain notation without trailing zeros ("504", "0.532").
    std::string toPlainString() const { return normalized().toString(); }
    // Fixed number of places, rounded half away from zero. The places are
    // written as text, so a value of 38 digits still shows with them.
    std::string toFixed(int places) const;

    Decimal round(int places) const;  // half away from zero
    Decimal normalized() const;       // trailing zeros removed
    Decimal withScale(int scale) const;  // exact rescale upwards, rounding downwards
    Decimal operator-() const { return fromUnits(-units_, scale_); }

    int scale() const { return scale_; }
    __int128 units() const { return units_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    // Digits before the point (0 for |x| < 1) and total significant digits.
    int integerDigits() const;
    // True when the value fits NUMERIC(precision, scale) without losing digits.
    bool fits(int precision, int scale) const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    Decimal normalizedIfExponent(int exponent) const;
    __int128 units_ = 0;
    int scale_ = 0;
};

// Null rules: null in, null out.
using NDecimal = std::optional<Decimal>;
NDecimal operator+(const NDecimal& a, const NDecimal& b);
NDecimal operator-(const NDecimal& a, const NDecimal& b);
NDecimal operator*(const NDecimal& a, const NDecimal& b);
NDecimal round(const NDecimal& v, int places);
// Comparison with null gives null, and a null test is not true.
std::optional<bool> equals(const NDecimal& a, const NDecimal& b);
inline bool isTrue(const std::optional<bool>& b) { return b.value_or(false); }

}  // namespace vandra
