#pragma once
// The order a grid shows its rows in when the operator sorts by a column:
// a permutation of the data view's rows, kept in the view layer only, so that
// saves, totals and the row numbers messages name stay those of the rows as
// fetched. Keys are read once per sort (numbers as exact decimals, date-times
// as date-times, texts as collation keys of the shown text in pinyin order),
// then the row numbers are sorted stably; blank cells go last either way.
#include <QString>
#include <functional>
#include <vector>

#include "runtime/values/value.h"

namespace vandra::ui::grid {

enum class SortDirection { Ascending, Descending };

// Rows 0..count-1 in the order the keys give, equal keys in fetched order.
// `valueOf(row)` is read for decimal and date-time columns, `textOf(row)`
// (the text the cell shows) for text columns.
std::vector<int> sortedRows(int count, ColumnType type, SortDirection direction,
                            const std::function<Value(int)>& valueOf, const std::function<QString(int)>& textOf);

// The inverse of a permutation: where each row stands in it.
std::vector<int> placesOf(const std::vector<int>& order);

}  // namespace vandra::ui::grid
