#include "price.h"

#include "engine/dataview.h"

namespace vandra::supplement {
namespace {

const Decimal kZero(0);
const Decimal kOne(1);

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

namespace {

PendantInputs readPendant(const engine::DataView& dw, long row) {
    return {dw.getitemdecimal(row, "jj"), dw.getitemdecimal(row, "zl"), dw.getitemdecimal(row, "fy"),
            dw.getitemdecimal(row, "xs"), dw.getitemdecimal(row, "zk")};
}

InlaidInputs readInlaid(const engine::DataView& dw, long row) {
    return {dw.getitemdecimal(row, "jj"),  dw.getitemdecimal(row, "zl"), dw.getitemdecimal(row, "shj"),
            dw.getitemdecimal(row, "shz"), dw.getitemdecimal(row, "fy"), dw.getitemdecimal(row, "xs"),
            dw.getitemdecimal(row, "zk")};
}

// Stores the three results in the order jg, sj, sy; false, with the column
// and the grid's reason in `out`, when one is refused.
bool storeResults(engine::DataView& dw, long row, const PriceResult& r, ComputeOutcome& out) {
    const std::pair<const char*, const NDecimal*> results[] = {{"jg", &r.jg}, {"sj", &r.sj}, {"sy", &r.sy}};
    for (const auto& [column, value] : results) {
        if (dw.setitem(row, column, toValue(*value)) != 1) {
            out.failedRow = row;
            out.failedColumn = column;
            out.error = dw.lastError();
            return false;
        }
    }
    return true;
}

template <class Inputs>
ComputeOutcome computeRows(engine::DataView& dw, long rowcount, Inputs (*read)(const engine::DataView&, long),
                           PriceResult (*price)(const Inputs&), const RowProgress& progress) {
    ComputeOutcome out;
    for (long xhbl = 1; xhbl <= rowcount; ++xhbl) {
        if (progress && !progress(xhbl - 1)) {
            out.cancelled = true;
            return out;
        }
        PriceResult r;
        try {
            r = price(read(dw, xhbl));
        } catch (const DecimalOverflow&) {
            out.failedRow = xhbl;
            return out;
        }
        if (!storeResults(dw, xhbl, r, out)) return out;
        out.rows = xhbl;
    }
    return out;
}

}  // namespace

ComputeOutcome computePendantRows(engine::DataView& dw, const RowProgress& progress) {
    const long rowcount = dw.rowcount();
    dw.accepttext();  // a value still being typed into a cell takes part
    return computeRows(dw, rowcount, &readPendant, &pendantPrice, progress);
}

ComputeOutcome computeInlaidRows(engine::DataView& dw, const RowProgress& progress) {
    return computeRows(dw, dw.rowcount(), &readInlaid, &inlaidPrice, progress);
}

}  // namespace vandra::supplement
