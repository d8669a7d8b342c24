/*
 * Sizes grid columns from their definitions alone: columnWidth takes the larger of the header
 * label and a content estimate by type and edit style, plus padding, and applyColumnWidths applies
 * it to each shown column in order. Row heights are fixed from the cell font.
 */
#include "runtime/ui/grid/columnwidths.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "runtime/ui/grid/cellformat.h"
#include "runtime/ui/grid/shown.h"

namespace vandra::ui::grid {
namespace {

// Pixels added to every column width on top of the label or the content.
constexpr int kPadding = 10;
constexpr int kWidestText = 30;  // GBK bytes shown before a long text column stops growing

int contentWidth(const engine::ResultColumn& column, const engine::DisplayColumn& display, const QFontMetrics& fm) {
    const int digit = fm.horizontalAdvance(QLatin1Char('0'));
    if (display.style == engine::EditStyle::CheckBox) return 2 * digit;
    switch (column.type) {
    case ColumnType::DateTime:  // a date and time with the widest digits in every field
        // The sample is formatted with the column's own display format, so the width follows the
        // format chosen.
        return fm.horizontalAdvance(formatCell(Value(*DateTime::parse("2028-12-28 20:58:58")), display.format));
    case ColumnType::Decimal:
        return fm.horizontalAdvance(QStringLiteral("-1,234,567.000"));
    case ColumnType::Text:
        break;
    }
    // A text column without a positive width is sized as 10 bytes; otherwise it is capped at 30
    // bytes and kept at least 4 digits wide: width 2 gives 4 digits, width 80 gives 30.
    const int bytes = column.width > 0 ? std::min(column.width, kWidestText) : 10;
    int width = std::max(bytes, 4) * digit;
    // A code list shows words for its stored codes, which may be wider than the codes.
    if (display.style == engine::EditStyle::CodeList)
        for (const auto& [shown, stored] : display.codes)
            width = std::max(width, fm.horizontalAdvance(QString::fromStdString(shown)));
    return width;
}

}  // namespace

int columnWidth(const engine::ResultColumn& column, const engine::DisplayColumn& display, const QFont& cellFont,
                const QFont& headerFont) {
    const int label = QFontMetrics(headerFont).horizontalAdvance(QString::fromStdString(display.label));
    return std::max(label, contentWidth(column, display, QFontMetrics(cellFont))) + kPadding;
}

int applyColumnWidths(QTableView& table, const engine::Definition& def) {
    int sum = 0, c = 0;
    for (const ShownColumn& shown : shownColumns(def)) {
        const int width = columnWidth(def.columns[size_t(shown.result)], def.display[shown.display], table.font(),
                                      table.horizontalHeader()->font());
        // Table column c counts shown columns, in the order shownColumns returns them.
        table.setColumnWidth(c++, width);
        sum += width;
    }
    return sum;
}

int rowHeight(const QFont& cellFont) { return QFontMetrics(cellFont).height() + 6; }

void setRowHeights(QTableView& table) {
    QHeaderView* rows = table.verticalHeader();
    // A minimum of 1 keeps the header's own minimum section size from holding rows taller than the
    // cell font asks.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rowHeight(table.font()));
}

}  // namespace vandra::ui::grid
