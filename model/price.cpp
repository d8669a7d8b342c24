#include "model/price.h"

#include <array>

namespace vandra::model {
namespace {

const Decimal kZero(0);
const Decimal kOne(1);

// 10^0 .. 10^37.
constexpr auto kPowersOfTen = [] {
    std::array<__int128, 38> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

NDecimal orZero(const NDecimal& v) { return v ? v : NDecimal(kZero); }

// A null never equals zero: the comparison of a null gives null, which is not true.
bool equalsZero(const NDecimal& v) { return isTrue(equals(v, kZero)); }

}  // namespace

PriceResult pendantPrice(const PendantInputs& in) {
    const NDecimal v_jj = orZero(in.jj);
    const NDecimal v_zl = orZero(in.zl);
    const NDecimal v_fy = orZero(in.fy);
    const NDecimal v_xs = (!in.xs || equalsZero(in.xs)) ? NDecimal(kOne) : in.xs;
    const NDecimal v_zk = (!in.zk || equalsZero(in.zk)) ? NDecimal(kOne) : in.zk;

    PriceResult r;
    r.jg = round((v_jj * v_zl + v_fy) * v_xs, 2);
    r.sj = round(r.jg * v_zk, 2);  // from the already rounded price
    r.sy = r.sj - round(v_jj * v_zl, 2) - v_fy;
    return r;
}

PriceResult inlaidPrice(const InlaidInputs& in) {
    const NDecimal v_jj = orZero(in.jj);
    const NDecimal v_zl = orZero(in.zl);
    const NDecimal v_fy = orZero(in.fy);
    NDecimal v_xs = in.xs ? in.xs : NDecimal(kOne);
    const NDecimal v_shj = orZero(in.shj);
    const NDecimal v_shz = orZero(in.shz);
    if (equalsZero(v_xs)) v_xs = kOne;
    NDecimal v_zk = in.zk;  // a missing discount stays missing
    if (equalsZero(v_zk)) v_zk = kOne;

    PriceResult r;
    r.jg = round((v_jj * v_zl + v_shj * v_shz + v_fy) * v_xs, 2);
    r.sj = round(r.jg * v_zk, 2);
    r.sy = r.sj - round(v_jj * v_zl, 2) - round(v_shj * v_shz, 2) - v_fy;
    return r;
}

Decimal itemCost(const NDecimal& jj, const NDecimal& zl, const NDecimal& shj, const NDecimal& shz) {
    return *(round(orZero(jj) * orZero(zl), 2) + round(orZero(shj) * orZero(shz), 2));
}

// A value of scale s has at most k digits before the point exactly when its
// units are below 10^(k+s) in magnitude.
bool fitsNumeric(const Decimal& value, int precision, int scale) {
    if (precision < scale) return false;  // no digit before the point allowed, not even a 0
    const int digits = precision - scale + value.scale();
    if (digits >= 38) return true;  // every decimal fits
    const __int128 units = value.units() < 0 ? -value.units() : value.units();
    return units < kPowersOfTen[digits];
}

}  // namespace vandra::model
