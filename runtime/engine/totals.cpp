#include "engine/totals.h"

namespace vandra::engine {

namespace {

// round(sum, places) with exactly `places` places where 38 digits leave room
// for them; null when rounding up leaves the decimal range.
Value roundedSum(const Decimal& sum, int places) {
    try {
        const Decimal rounded = sum.round(places);
        return rounded.integerDigits() + places <= 38 ? rounded.withScale(places) : rounded;
    } catch (const DecimalOverflow&) {
        return {};
    }
}

}  // namespace

void RunningTotals::setDefinition(const Definition& def) {
    def_ = &def;
    sums_.clear();
    sumOfTotal_.clear();
    for (const Total& t : def.totals) {
        if (t.kind != Total::Kind::Sum) {
            sumOfTotal_.push_back(-1);
            continue;
        }
        sumOfTotal_.push_back(int(sums_.size()));
        sums_.push_back({def.columnIndex(t.column)});
    }
}

void RunningTotals::add(size_t i, const NDecimal& v, bool subtract) {
    Sum& s = sums_[i];
    if (!v || s.overflow) return;
    try {
        s.value = subtract ? s.value - *v : s.value + *v;
    } catch (const DecimalOverflow&) {
        s.overflow = true;
    }
}

void RunningTotals::recompute(const RowStore& rows) {
    recount_ = false;
    for (Sum& s : sums_) s = {s.column};
    addRows(rows, 0);
}

void RunningTotals::addRows(const RowStore& rows, size_t first) {
    for (size_t i = 0; i < sums_.size(); ++i) {
        if (sums_[i].column < 0) continue;
        for (size_t r = first; r < rows.size(); ++r) add(i, cellDecimal(rows.cell(r, sums_[i].column)));
    }
}

bool RunningTotals::sums(int column) const {
    for (const Sum& s : sums_)
        if (s.column == column) return true;
    return false;
}

bool RunningTotals::change(int column, const NDecimal& before, const NDecimal& after) {
    bool moved = false;
    for (size_t i = 0; i < sums_.size(); ++i) {
        if (sums_[i].column != column) continue;
        add(i, before, true);
        add(i, after);
        recount_ = recount_ || sums_[i].overflow;
        moved = true;
    }
    return moved;
}

Value RunningTotals::value(size_t index, size_t rowCount) const {
    if (!def_ || index >= def_->totals.size()) return {};
    const Total& t = def_->totals[index];
    switch (t.kind) {
        case Total::Kind::Caption: return t.text;
        case Total::Kind::Count: return Decimal(static_cast<long long>(rowCount));
        case Total::Kind::Sum: {
            const Sum& s = sums_[size_t(sumOfTotal_[index])];
            if (s.overflow) return {};
            return roundedSum(s.value, t.places);
        }
    }
    return {};
}

}  // namespace vandra::engine
