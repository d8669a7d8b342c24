#include "supplement/price.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "runtime/engine/dataview.h"

namespace vandra::supplement {
namespace {

// Column positions (-1 when missing), looked up by name once per pass rather
// than for every cell of every row.
using Columns = std::vector<engine::ColumnIndex>;

Columns columnsOf(const engine::DataView& dw, std::initializer_list<const char*> names) {
    Columns out;
    for (const char* name : names)
        out.push_back(engine::ColumnIndex(dw.hasDefinition() ? dw.def().columnIndex(name) : -1));
    return out;
}

const std::initializer_list<const char*> kPendantInputs = {"jj", "zl", "fy", "xs", "zk"};
const std::initializer_list<const char*> kInlaidInputs = {"jj", "zl", "shj", "shz", "fy", "xs", "zk"};
const char* const kResults[] = {"jg", "sj", "sy"};

void readPendant(const engine::DataView& dw, long row, const Columns& c, PendantInputs& in) {
    NDecimal* const v[] = {&in.jj, &in.zl, &in.fy, &in.xs, &in.zk};
    dw.getitemdecimals(row, c.data(), 5, v);
}

void readInlaid(const engine::DataView& dw, long row, const Columns& c, InlaidInputs& in) {
    NDecimal* const v[] = {&in.jj, &in.zl, &in.shj, &in.shz, &in.fy, &in.xs, &in.zk};
    dw.getitemdecimals(row, c.data(), 7, v);
}

// Stores the three results in the order jg, sj, sy; false, with the row and
// column in `out`, when one is refused.
bool storeResults(engine::DataView& dw, long row, const PriceResult& r, const Columns& columns,
                  ComputeOutcome& out) {
    const NDecimal* const values[] = {&r.jg, &r.sj, &r.sy};
    const size_t stored = dw.setitemdecimals(row, columns.data(), 3, values);
    if (stored == 3) return true;
    out.failedRow = row;
    out.failedColumn = kResults[stored];
    return false;
}

// True when each result fits its column's integer digits (NUMERIC(15,4), or
// NUMERIC(15,2) for the inlaid price).
bool resultsFit(const engine::DataView& dw, const PriceResult& r, const Columns& columns) {
    const NDecimal* values[] = {&r.jg, &r.sj, &r.sy};
    for (size_t i = 0; i < 3; ++i) {
        if (columns[i].index < 0 || !*values[i]) continue;
        const engine::ResultColumn& c = dw.def().columns[size_t(columns[i].index)];
        if (!model::fitsNumeric(**values[i], c.precision, c.scale)) return false;
    }
    return true;
}

// Row by row: computed, checked against its columns, stored. A pass that
// stops (a row too large, a refused value, a cancel) has stored the rows
// before it; the window puts back the snapshot it took, so the grid is
// changed whole or not at all.
template <class Inputs>
ComputeOutcome computeRows(engine::DataView& dw, long rowcount, std::initializer_list<const char*> inputNames,
                           void (*read)(const engine::DataView&, long, const Columns&, Inputs&),
                           PriceResult (*price)(const Inputs&), const RowProgress& progress) {
    const Columns inputs = columnsOf(dw, inputNames);
    const Columns results = columnsOf(dw, {kResults[0], kResults[1], kResults[2]});
    ComputeOutcome out;
    Inputs in;
    for (long xhbl = 1; xhbl <= rowcount; ++xhbl) {
        if (progress && !progress(xhbl - 1)) {
            out.cancelled = true;
            return out;
        }
        PriceResult r;
        try {
            read(dw, xhbl, inputs, in);
            r = price(in);
        } catch (const DecimalOverflow&) {
            out.failedRow = xhbl;
            return out;
        }
        if (!resultsFit(dw, r, results)) {
            out.failedRow = xhbl;
            return out;
        }
        if (!storeResults(dw, xhbl, r, results, out)) return out;
        out.rows = xhbl;
    }
    return out;
}

}  // namespace

ComputeOutcome computePendantRows(engine::DataView& dw, const RowProgress& progress) {
    const long rowcount = dw.rowcount();
    dw.accepttext();  // a value still being typed into a cell takes part
    return computeRows(dw, rowcount, kPendantInputs, &readPendant, &pendantPrice, progress);
}

ComputeOutcome computeInlaidRows(engine::DataView& dw, const RowProgress& progress) {
    return computeRows(dw, dw.rowcount(), kInlaidInputs, &readInlaid, &inlaidPrice, progress);
}

namespace {

bool isInlaid(const engine::DataView& dw) { return dw.hasDefinition() && dw.def().columnIndex("shz") >= 0; }

bool weighs(const NDecimal& weight) { return weight && !weight->isZero(); }

bool sameResult(const NDecimal& stored, const NDecimal& computed) {
    return stored.has_value() == computed.has_value() && (!stored || *stored == *computed);
}

// The results the row holds against what a pass would store for it now.
template <class Inputs>
bool resultsCurrent(const engine::DataView& dw, long row, const Columns& inputs, const Columns& results,
                    void (*read)(const engine::DataView&, long, const Columns&, Inputs&),
                    PriceResult (*price)(const Inputs&)) {
    Inputs in;
    read(dw, row, inputs, in);
    PriceResult now;
    try {
        now = price(in);
    } catch (const DecimalOverflow&) {
        return false;
    }
    const NDecimal* computed[] = {&now.jg, &now.sj, &now.sy};
    for (size_t i = 0; i < 3; ++i)
        if (results[i].index >= 0 && !sameResult(dw.getitemdecimal(row, results[i]), *computed[i])) return false;
    return true;
}

bool inputsChanged(const engine::DataView& dw, long row, const Columns& inputs) {
    for (const engine::ColumnIndex& c : inputs)
        if (c.index >= 0 && dw.isModified(row, c)) return true;
    return false;
}

}  // namespace

MissingInputs rowsMissingPriceInputs(const engine::DataView& dw) {
    MissingInputs missing;
    const bool inlaid = isInlaid(dw);
    for (long row = 1; row <= dw.rowcount(); ++row) {
        if (inlaid && weighs(dw.getitemdecimal(row, "shz")) && !dw.getitemdecimal(row, "shj"))
            missing.stonePrice.push_back(row);
        if (weighs(dw.getitemdecimal(row, "zl")) && !dw.getitemdecimal(row, "jj")) missing.goldPrice.push_back(row);
    }
    return missing;
}

std::vector<long> rowsNotRecomputed(const engine::DataView& dw) {
    std::vector<long> stale;
    if (!dw.hasDefinition()) return stale;
    const bool inlaid = isInlaid(dw);
    const Columns inputs = columnsOf(dw, inlaid ? kInlaidInputs : kPendantInputs);
    const Columns results = columnsOf(dw, {kResults[0], kResults[1], kResults[2]});
    for (long row = 1; row <= dw.rowcount(); ++row) {
        if (!inputsChanged(dw, row, inputs)) continue;
        const bool current = inlaid ? resultsCurrent(dw, row, inputs, results, &readInlaid, &inlaidPrice)
                                    : resultsCurrent(dw, row, inputs, results, &readPendant, &pendantPrice);
        if (!current) stale.push_back(row);
    }
    return stale;
}

}  // namespace vandra::supplement
