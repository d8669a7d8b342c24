// The CSV writer: UTF-8 with a byte-order mark (so a spreadsheet opening the
// file reads Chinese text right), CRLF line ends and quoting as RFC 4180 has
// them; numbers plain with the places the grid shows, never with thousands
// separators; date-times as yyyy-mm-dd hh:mm:ss.
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "runtime/export/export_file.h"
#include "runtime/export/shown_sheet.h"
#include "runtime/export/temp_target.h"
#include "runtime/export/writers.h"

namespace vandra::exporting {
namespace {

bool startsLikeFormula(const std::string& text) {
    if (text.empty()) return false;
    const char first = text[0];
    if (first != '=' && first != '+' && first != '-' && first != '@' && first != '\t' && first != '\r') return false;
    // "-12.5" in a text column is a number to a spreadsheet, not a formula.
    return !Decimal::parse(text).has_value();
}

std::string field(const SheetCell& cell) {
    switch (cell.kind) {
        case SheetCell::Kind::Text: return csvTextField(cell.text);
        case SheetCell::Kind::Number: return numberText(cell);
        case SheetCell::Kind::DateTime: return cell.stamp.toString();
        case SheetCell::Kind::Empty: break;
    }
    return {};
}

class CsvFile {
public:
    explicit CsvFile(FILE* f) : f_(f) {}
    void line(const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) put(",");
            put(fields[i]);
        }
        put("\r\n");
    }
    void put(const std::string& s) {
        if (ok_ && !s.empty() && std::fwrite(s.data(), 1, s.size(), f_) != s.size()) fail();
    }
    // Flushes to the disk and closes; false (with errno's text) on any failure so far.
    bool finish(std::string& reason) {
        if (ok_ && (std::fflush(f_) != 0 || fsync(fileno(f_)) != 0)) fail();
        if (std::fclose(f_) != 0 && ok_) fail();
        if (!ok_) reason = reason_;
        return ok_;
    }

private:
    void fail() {
        ok_ = false;
        reason_ = systemError(errno);
    }
    FILE* f_;
    bool ok_ = true;
    std::string reason_;
};

}  // namespace

std::string csvTextField(const std::string& text) {
    const std::string safe = startsLikeFormula(text) ? "'" + text : text;
    if (safe.find_first_of(",\"\r\n") == std::string::npos) return safe;
    std::string quoted = "\"";
    for (char c : safe) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

ExportOutcome writeCsv(const engine::DataView& view, const std::string& path, const engine::WorkProgress& progress) {
    TempTarget target(path);
    if (!target.created()) return {false, false, target.failure()};
    FILE* f = fdopen(target.takeDescriptor(), "wb");
    if (!f) return {false, false, systemError(errno)};
    CsvFile out(f);
    const ShownSheet sheet(view);
    out.put("\xEF\xBB\xBF");
    std::vector<std::string> fields(sheet.columnCount());
    for (size_t c = 0; c < fields.size(); ++c) fields[c] = csvTextField(sheet.header(c));
    out.line(fields);
    for (long r = 1; r <= sheet.rowCount(); ++r) {
        for (size_t c = 0; c < fields.size(); ++c) fields[c] = field(sheet.cell(r, c));
        out.line(fields);
        if (!rowWritten(progress, r, sheet.rowCount())) {
            std::string ignored;
            out.finish(ignored);
            return cancelledExport();  // the temporary goes with `target`
        }
    }
    if (sheet.hasTotals()) {
        const auto totals = sheet.totals();
        for (size_t c = 0; c < fields.size(); ++c) fields[c] = field(totals[c]);
        out.line(fields);
    }
    std::string reason;
    if (!out.finish(reason) || !target.commit(reason)) return {false, false, reason};
    return {true, false, {}};
}

}  // namespace vandra::exporting
