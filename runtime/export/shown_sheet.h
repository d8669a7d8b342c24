#pragma once
// A data view as its grid shows it, cell by cell, for writing to a file: the
// display columns in order with their header labels, each cell typed (text,
// number with its number format and places, date-time with its format), and
// the totals line under its columns. Code-list cells give the text the grid
// shows, not the stored code. Knows nothing of Qt or of file formats; the
// xlsx and CSV writers read it.
#include <string>
#include <vector>

#include "runtime/engine/dataview.h"

namespace vandra::exporting {

struct SheetCell {
    enum class Kind { Empty, Text, Number, DateTime };
    Kind kind = Kind::Empty;
    std::string text;        // Text
    Decimal number;          // Number
    DateTime stamp;          // DateTime
    // Number: the spreadsheet number format ("0.000", "#,##0.###", "General")
    // and the places the value is written with (-1: as it stands).
    // DateTime: the spreadsheet date format.
    std::string format = "General";
    int places = -1;
};

class ShownSheet {
public:
    explicit ShownSheet(const engine::DataView& view);

    size_t columnCount() const { return columns_.size(); }
    long rowCount() const { return view_.rowcount(); }
    // Header label of a shown column (its name when the definition gives no label).
    const std::string& header(size_t column) const { return headers_[column]; }
    // Row from 1, shown column from 0.
    SheetCell cell(long row, size_t column) const;
    bool hasTotals() const { return !view_.def().totals.empty(); }
    // The totals line: empty cells where no total stands.
    std::vector<SheetCell> totals() const;

private:
    struct Column {
        int result;
        const engine::DisplayColumn* display;
    };
    const engine::DataView& view_;
    std::vector<Column> columns_;
    std::vector<std::string> headers_;
};

// The text of a number cell as it is written in a text file: fixed places
// when the cell has them, else as it stands; never thousands separators.
std::string numberText(const SheetCell& cell);

}  // namespace vandra::exporting
