/*
 * Turns a data view into the cells an export writes, as the grid shows them. ShownSheet keeps, in
 * display order, the result column and display entry of each display column that names an existing
 * column. cell reads a stored value through that list, and shownCell makes it a number, date-time
 * or text cell, applying code lists and the grid's rounding. totals places each total under its
 * display column and formats it through totalCell.
 */
#include "runtime/export/shown_sheet.h"

#include "runtime/engine/picture.h"

namespace vandra::exporting {
namespace {

using namespace engine::picture;

// A number under a display format, as the grid rounds and shows it.
SheetCell numberCell(const Decimal& value, const std::string& format) {
    SheetCell c;
    c.kind = SheetCell::Kind::Number;
    c.number = value;
    // A fixed-place picture keeps its format; a grouped one gets a plain grouped format with its
    // places, so two places give "#,##0.##".
    if (const int places = fixedPlaces(format); places >= 0) {
        c.places = places;
        c.format = format;
    } else if (isGrouped(format)) {
        c.places = engine::picture::places(format);
        c.format = c.places > 0 ? "#,##0." + std::string(size_t(c.places), '#') : "#,##0";
    }
    // Rounding to the shown places can leave the decimal range; the cell then keeps the unrounded
    // value with places -1.
    if (c.places >= 0) {
        try {
            c.number = value.round(c.places);
        } catch (const DecimalOverflow&) {
            c.places = -1;  // the value as it stands rather than other digits
        }
    }
    return c;
}

SheetCell dateCell(const DateTime& value, const std::string& format) {
    SheetCell c;
    c.kind = SheetCell::Kind::DateTime;
    c.stamp = value;
    // The short date of the program's locale (2024/3/7 15:30:45), else the full form.
    c.format = format == "[shortdate] [time]" ? "yyyy/m/d h:mm:ss" : "yyyy-mm-dd hh:mm:ss";
    return c;
}

SheetCell textCell(std::string text) {
    SheetCell c;
    c.kind = SheetCell::Kind::Text;
    c.text = std::move(text);
    return c;
}

// What a display column shows for a stored value.
SheetCell shownCell(const Value& value, const engine::DisplayColumn& display) {
    // A general format is passed on as an empty format.
    if (const auto* d = std::get_if<Decimal>(&value)) return numberCell(*d, isGeneral(display.format) ? "" : display.format);
    if (const auto* t = std::get_if<DateTime>(&value)) return dateCell(*t, display.format);
    if (const auto* s = std::get_if<std::string>(&value)) {
        // A code-list column shows the label whose stored code equals the value; a value not in
        // the list shows as stored.
        if (display.style == engine::EditStyle::CodeList)
            for (const auto& [shown, stored] : display.codes)
                if (stored == *s) return textCell(shown);
        return textCell(*s);
    }
    // A value that is not a decimal, date-time or text gives a default cell.
    return {};
}

// A total as the totals line shows it: its own format, else its column's
// fixed-place or grouped picture, else the places it is rounded to.
SheetCell totalCell(const engine::Total& total, const Value& value, const engine::Definition& def) {
    using Kind = engine::Total::Kind;
    if (total.kind == Kind::Caption) return textCell(total.text);
    const auto* number = std::get_if<Decimal>(&value);
    // A count or sum that is null, as after an overflow, gives a default cell.
    if (!number) return {};
    if (total.kind == Kind::Count) return numberCell(*number, "0");
    if (!isGeneral(total.format)) return numberCell(*number, total.format);
    const engine::DisplayColumn* summed = def.displayOf(total.column);
    if (summed && (fixedPlaces(summed->format) >= 0 || isGrouped(summed->format)))
        return numberCell(*number, summed->format);
    // Here the format is general: a non-empty one goes unrounded, an empty one falls back to the
    // total's places, so places 2 give "0.00".
    if (!total.format.empty()) return numberCell(*number, "");
    return numberCell(*number, total.places > 0 ? "0." + std::string(size_t(total.places), '0') : "0");
}

}  // namespace

ShownSheet::ShownSheet(const engine::DataView& view) : view_(view) {
    const engine::Definition& def = view.def();
    for (const auto& display : def.display) {
        // Display entries naming no column are skipped, so sheet column indexes count shown
        // columns only.
        const int result = def.columnIndex(display.column);
        if (result < 0) continue;
        columns_.push_back({result, &display});
        // An empty label falls back to the column name.
        headers_.push_back(display.label.empty() ? display.column : display.label);
    }
}

SheetCell ShownSheet::cell(long row, size_t column) const {
    const Column& c = columns_[column];
    return shownCell(view_.item(row, engine::ColumnIndex(c.result)), *c.display);
}

std::vector<SheetCell> ShownSheet::totals() const {
    const engine::Definition& def = view_.def();
    std::vector<SheetCell> line(columns_.size());
    // A total goes under every shown column whose name is its underColumn; a later total for the
    // same column overwrites an earlier one, and other columns keep default cells.
    for (size_t i = 0; i < def.totals.size(); ++i) {
        const engine::Total& total = def.totals[i];
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].display->column == total.underColumn) line[c] = totalCell(total, view_.total(i), def);
    }
    return line;
}

std::string numberText(const SheetCell& cell) {
    // Without fixed places the number is written in plain notation as it stands, with no grouping.
    return cell.places >= 0 ? cell.number.toFixed(cell.places) : cell.number.toPlainString();
}

}  // namespace vandra::exporting
