/*
 * Keeps the totals line's sums as running exact decimals. setDefinition gives each sum total a
 * slot in sums_ and links the slots of one column into a chain. recompute and addRows fill the
 * slots from the rows, and change walks a column's chain, subtracting the cell's old value and
 * adding its new one. A slot that overflows is flagged and ignored until recompute clears the
 * flag, and change raises recount_ for it. value turns a slot into the rounded result and catches
 * the overflow itself.
 */
#include "runtime/engine/totals.h"

namespace vandra::engine {

namespace {

// round(sum, places) with exactly `places` places where 38 digits leave room
// for them; null when rounding up leaves the decimal range.
Value roundedSum(const Decimal& sum, int places) {
    // Example: a sum of 12.3 with places 2 comes back as 12.30; a rounded value whose integer
    // digits plus places exceed 38 keeps the scale round gave it.
    try {
        const Decimal rounded = sum.round(places);
        return rounded.integerDigits() + places <= 38 ? rounded.withScale(places) : rounded;
    } catch (const DecimalOverflow&) {
        return {};
    }
}

}  // namespace

// firstOfColumn_ is not cleared: its entries are read only where summed_ has the column's bit, and
// summed_ restarts at zero here.
void RunningTotals::setDefinition(const Definition& def) {
    def_ = &def;
    sums_.clear();
    sumOfTotal_.clear();
    summed_ = 0;
    for (const Total& t : def.totals) {
        // A caption or count gets -1, so sumOfTotal_ stays index-aligned with def.totals.
        if (t.kind != Total::Kind::Sum) {
            sumOfTotal_.push_back(-1);
            continue;
        }
        sumOfTotal_.push_back(int(sums_.size()));
        sums_.push_back({def.columnIndex(t.column)});
    }
    // Chains the sums of each column, so a changed cell finds its sums directly.
    for (int i = int(sums_.size()) - 1; i >= 0; --i) {
        const int c = sums_[size_t(i)].column;
        // Unknown columns (-1) and columns past 63 get no chain and no summed_ bit, since both are
        // 64-entry tables.
        if (c < 0 || c >= 64) continue;
        sums_[size_t(i)].nextOfColumn = (summed_ >> c & 1) ? firstOfColumn_[c] : -1;
        firstOfColumn_[c] = i;
        summed_ |= uint64_t(1) << c;
    }
}

void RunningTotals::add(size_t i, const Decimal* v, bool subtract) {
    Sum& s = sums_[i];
    // A null adds nothing; an overflowed slot keeps its flag until recompute resets it.
    if (!v || s.overflow) return;
    try {
        // A column's values mostly share the sum's scale: then the units are
        // added directly, without the rescaling of the general sum.
        __int128 units;
        // Same scale: 1.25 + 0.50 at scale 2 adds units 125 and 50 to 175, with a checked 128-bit
        // add.
        if (v->scale() == s.value.scale()) {
            const bool over = subtract ? __builtin_sub_overflow(s.value.units(), v->units(), &units)
                                       : __builtin_add_overflow(s.value.units(), v->units(), &units);
            if (over) throw DecimalOverflow();
            s.value = Decimal::fromUnits(units, v->scale());  // checks the 38-digit range
        } else {
            // Different scales go through Decimal's operators, which throw DecimalOverflow out of
            // range.
            s.value = subtract ? s.value - *v : s.value + *v;
        }
    } catch (const DecimalOverflow&) {
        s.overflow = true;
    }
}

void RunningTotals::recompute(const RowStore& rows) {
    recount_ = false;
    for (Sum& s : sums_) {
        s.value = Decimal();
        s.overflow = false;
    }
    addRows(rows, 0);
}

// Adds rows from `first` on to the current sums, for rows appended since the last recompute.
void RunningTotals::addRows(const RowStore& rows, size_t first) {
    for (size_t i = 0; i < sums_.size(); ++i) {
        if (sums_[i].column < 0) continue;
        for (size_t r = first; r < rows.size(); ++r) add(i, cellDecimal(rows.cell(r, sums_[i].column)));
    }
}

bool RunningTotals::change(int column, const Decimal* before, const Decimal* after) {
    if (!sums(column)) return false;
    // Each sum of the column takes the cell's difference; one that overflows raises recount_,
    // which only recompute lowers.
    for (int i = firstOfColumn_[column]; i >= 0; i = sums_[size_t(i)].nextOfColumn) {
        add(size_t(i), before, true);
        add(size_t(i), after);
        recount_ = recount_ || sums_[size_t(i)].overflow;
    }
    return true;
}

Value RunningTotals::value(size_t index, size_t rowCount) const {
    if (!def_ || index >= def_->totals.size()) return {};
    const Total& t = def_->totals[index];
    switch (t.kind) {
        case Total::Kind::Caption: return t.text;
        // The count is the caller's row count, not stored state.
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
