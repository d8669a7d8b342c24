/*
 * Orders a grid's rows by one column. sortedRows picks the kind of key from the column type:
 * decimals and date-times are read as values through valueOf, and any other column is sorted by
 * its shown text through textOf, turned into collation keys. orderByKeys then stable-sorts the row
 * numbers 0..count-1 over these precomputed keys, with blank keys last in both directions.
 * placesOf inverts the resulting permutation, so a caller can map both from a shown position to a
 * row and back.
 */
#include "runtime/ui/grid/roworder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>

namespace vandra::ui::grid {
namespace {

// Sorts row numbers by keys read beforehand: no key is built while sorting.
template <class Key, class Less>
std::vector<int> orderByKeys(const std::vector<std::optional<Key>>& keys, SortDirection direction, Less less) {
    // Starting from 0..count-1 and sorting stably keeps rows with equal keys in fetched order.
    std::vector<int> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    const bool up = direction == SortDirection::Ascending;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const auto& ka = keys[size_t(a)];
        const auto& kb = keys[size_t(b)];
        // Two blanks compare equal and keep their order. Keys [5, blank, 3] give [2, 0, 1]
        // ascending and [0, 2, 1] descending.
        if (!ka || !kb) return ka.has_value() && !kb.has_value();  // blanks last, in either direction
        return up ? less(*ka, *kb) : less(*kb, *ka);
    });
    return rows;
}

template <class T>
std::vector<int> orderByValues(int count, SortDirection direction, const std::function<Value(int)>& valueOf) {
    // A negative count gives no rows.
    std::vector<std::optional<T>> keys(size_t(std::max(count, 0)));
    for (int row = 0; row < count; ++row) {
        const Value value = valueOf(row);
        // A value not holding T, such as a null, leaves the key blank.
        if (const T* held = std::get_if<T>(&value)) keys[size_t(row)] = *held;
    }
    return orderByKeys(keys, direction, [](const T& a, const T& b) { return a < b; });
}

std::vector<int> orderByTexts(int count, SortDirection direction, const std::function<QString(int)>& textOf) {
    // Chinese in pinyin order whatever the process locale; digits inside
    // texts by their value ("G2" before "G10"), as a person reads them.
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::optional<QCollatorSortKey>> keys(size_t(std::max(count, 0)));
    for (int row = 0; row < count; ++row) {
        const QString text = textOf(row);
        // Text that is only spaces counts as blank; any other text is keyed untrimmed.
        if (!text.trimmed().isEmpty()) keys[size_t(row)].emplace(collator.sortKey(text));
    }
    return orderByKeys(keys, direction,
                       [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
}

}  // namespace

std::vector<int> sortedRows(int count, ColumnType type, SortDirection direction,
                            const std::function<Value(int)>& valueOf, const std::function<QString(int)>& textOf) {
    switch (type) {
    case ColumnType::Decimal:
        return orderByValues<Decimal>(count, direction, valueOf);
    case ColumnType::DateTime:
        return orderByValues<DateTime>(count, direction, valueOf);
    case ColumnType::Text:
        break;
    }
    return orderByTexts(count, direction, textOf);
}

std::vector<int> placesOf(const std::vector<int>& order) {
    std::vector<int> places(order.size());
    // order must hold each of 0..n-1 exactly once. For example order [2, 0, 1] gives places [1, 2,
    // 0].
    for (size_t i = 0; i < order.size(); ++i) places[size_t(order[i])] = int(i);
    return places;
}

}  // namespace vandra::ui::grid
