// The workbook writer over libxlsxwriter: one sheet with the header labels in
// bold, numbers as numbers with the grid's number format, date-times as dates
// with a date format, texts as texts, and the totals line in bold. Rows are
// written in order in the library's constant-memory mode, so a grid of
// 100,000 rows needs little memory.
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <unistd.h>

#include "runtime/export/export_file.h"
#include "runtime/export/shown_sheet.h"
#include "runtime/export/temp_target.h"
#include "runtime/export/writers.h"

namespace vandra::exporting {
namespace {

// A sheet name: at most 31 characters, none of []:*?/\ (replaced by '_').
std::string sheetNameOf(const std::string& wanted) {
    // Counts characters, not bytes, by UTF-8 lead byte: below 0x80 one byte, below 0xE0 two, below
    // 0xF0 three, else four. So "a/b" gives "a_b", and a name of 40 characters keeps its first 31.
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < wanted.size() && chars < 31;) {
        const unsigned char c = static_cast<unsigned char>(wanted[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::string one = wanted.substr(i, len);
        // A character holding any forbidden sign becomes a single underscore.
        if (one.find_first_of("[]:*?/\\") != std::string::npos) one = "_";
        out += one;
        i += len;
        ++chars;
    }
    // An empty wanted name, or one that yields nothing, falls back to "Sheet1".
    return out.empty() ? "Sheet1" : out;
}

double toDouble(const Decimal& d) {
    const std::string text = d.toPlainString();
    double v = 0;
    // When the text cannot be parsed, v keeps 0, so such a cell is written as zero.
    std::from_chars(text.data(), text.data() + text.size(), v);  // locale-free
    return v;
}

class Workbook {
public:
    Workbook(const std::string& path, const std::string& sheetName) {
        lxw_workbook_options options{};
        // Constant-memory mode is why rows must be written in ascending order, as writeXlsx does.
        options.constant_memory = LXW_TRUE;
        book_ = workbook_new_opt(path.c_str(), &options);
        // When the sheet cannot be added, sheet_ stays null and opened() reports false.
        if (book_) sheet_ = workbook_add_worksheet(book_, sheetNameOf(sheetName).c_str());
        if (book_) {
            bold_ = workbook_add_format(book_);
            format_set_bold(bold_);
        }
    }
    ~Workbook() {
        if (book_) workbook_close(book_);  // only on an early return; the file is discarded
    }
    bool opened() const { return book_ && sheet_; }

    void columnWidth(size_t column, const std::string& header) {
        // At least 10 wide, else the header's width plus 2: a header of width 4 gets 10, one of
        // width 12 gets 14.
        const double width = std::max<double>(10, double(gbkWidth(header)) + 2);
        worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }

    void write(lxw_row_t row, lxw_col_t column, const SheetCell& cell, bool strong) {
        switch (cell.kind) {
            case SheetCell::Kind::Text:
                // Bold only for strong cells; otherwise no format.
                check(worksheet_write_string(sheet_, row, column, cell.text.c_str(), strong ? bold_ : nullptr));
                return;
            case SheetCell::Kind::Number:
                // Each number carries a format, cached per number format and boldness.
                check(worksheet_write_number(sheet_, row, column, toDouble(cell.number), format(cell.format, strong)));
                return;
            case SheetCell::Kind::DateTime: writeDate(row, column, cell, strong); return;
            case SheetCell::Kind::Empty: return;
        }
    }

    void writeText(lxw_row_t row, lxw_col_t column, const std::string& text) {
        // Only header labels come here, always in bold.
        check(worksheet_write_string(sheet_, row, column, text.c_str(), bold_));
    }

    // Writes the file; false with the library's reason.
    bool close(std::string& reason) {
        const lxw_error closed = workbook_close(book_);
        book_ = nullptr;
        // The first write error is kept over any close error, so the reason names what went wrong
        // first.
        if (error_ == LXW_NO_ERROR) error_ = closed;
        if (error_ != LXW_NO_ERROR) reason = lxw_strerror(error_);
        return error_ == LXW_NO_ERROR;
    }

private:
    void writeDate(lxw_row_t row, lxw_col_t column, const SheetCell& cell, bool strong) {
        const DateTime& t = cell.stamp;
        // A year before 1900 is written as its text, unformatted and not bold even on the totals
        // line.
        if (t.date.year < 1900) {  // before the spreadsheet's first day: kept as text
            check(worksheet_write_string(sheet_, row, column, t.toString().c_str(), nullptr));
            return;
        }
        lxw_datetime dt{t.date.year, t.date.month, t.date.day, t.time.hour, t.time.minute, double(t.time.second)};
        check(worksheet_write_datetime(sheet_, row, column, &dt, format(cell.format, strong)));
    }

    lxw_format* format(const std::string& numberFormat, bool strong) {
        // The map's [] puts a null entry in for a new pair, so each pair of number format and
        // boldness gets one library format, made on first use.
        lxw_format*& f = formats_[{numberFormat, strong}];
        if (!f) {
            f = workbook_add_format(book_);
            format_set_num_format(f, numberFormat.c_str());
            if (strong) format_set_bold(f);
        }
        return f;
    }

    void check(lxw_error e) {
        // Writes go on after a failure, but only the first error is kept for close().
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    }

    // Null once close() has run, so the destructor does not close a second time.
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    std::map<std::pair<std::string, bool>, lxw_format*> formats_;
    lxw_error error_ = LXW_NO_ERROR;
};

}  // namespace

ExportOutcome writeXlsx(const engine::DataView& view, const std::string& path, const std::string& sheetName,
                        const engine::WorkProgress& progress) {
    // Every early return below leaves the temporary uncommitted, so the target's destructor
    // removes it.
    TempTarget target(path);
    if (!target.created()) return {false, false, target.failure()};
    // The descriptor is closed, but the target's second descriptor keeps the temporary locked.
    close(target.takeDescriptor());  // the library writes the file by its name
    const ShownSheet sheet(view);
    std::string reason;
    {
        // The inner scope makes the workbook close, and so finish the file, before commit renames
        // it.
        Workbook book(target.tempPath(), sheetName);
        if (!book.opened()) return {false, false, "无法建立工作簿"};
        for (size_t c = 0; c < sheet.columnCount(); ++c) book.columnWidth(c, sheet.header(c));
        // Row 0 holds the header, data rows follow from 1, and totals sit right after the last
        // data row.
        for (size_t c = 0; c < sheet.columnCount(); ++c) book.writeText(0, lxw_col_t(c), sheet.header(c));
        for (long r = 1; r <= sheet.rowCount(); ++r) {
            for (size_t c = 0; c < sheet.columnCount(); ++c) book.write(lxw_row_t(r), lxw_col_t(c), sheet.cell(r, c), false);
            // Tested after each whole row, so a cancel leaves no half-written row; the temporary
            // is then removed unrenamed.
            if (!rowWritten(progress, r, sheet.rowCount())) return cancelledExport();  // the book closes into the temporary
        }
        if (sheet.hasTotals()) {
            const auto totals = sheet.totals();
            for (size_t c = 0; c < totals.size(); ++c)
                book.write(lxw_row_t(sheet.rowCount() + 1), lxw_col_t(c), totals[c], true);
        }
        // The file is complete only after close; an error on any earlier write also shows up here.
        if (!book.close(reason)) return {false, false, reason};
    }
    if (!target.commit(reason)) return {false, false, reason};
    return {true, false, {}};
}

}  // namespace vandra::exporting
