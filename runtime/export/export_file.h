#pragma once
// Writes a data view, as its grid shows it, to an Excel workbook (.xlsx) or a
// CSV file (UTF-8 with a byte-order mark, RFC 4180 quoting). The file is
// written under a temporary name in the chosen folder and renamed over the
// chosen name only once it is complete, so a failed write (disk full, folder
// not writable) leaves no half-written file under that name and an existing
// file there untouched.
#include <string>

#include "runtime/engine/dataview.h"
#include "runtime/engine/progress.h"

namespace vandra::exporting {

enum class Format { Xlsx, Csv };

struct ExportOutcome {
    bool ok = false;
    bool cancelled = false;  // stopped through the progress handler: nothing written
    // On failure: what went wrong, as the system or the library says it.
    std::string detail;
};

// The format a file name asks for: ".csv" (any case) is CSV, anything else a workbook.
Format formatOf(const std::string& path);

// `sheetName` names the workbook's sheet (cut to what a sheet name allows).
// `progress` is told of the rows written; returning false stops the export
// and leaves nothing under `path`.
ExportOutcome exportView(const engine::DataView& view, const std::string& path, Format format,
                         const std::string& sheetName = "Sheet1", const engine::WorkProgress& progress = {});

// A text cell as a CSV field: quoted when it holds a comma, a quote or a line
// break (quotes doubled). A text a spreadsheet would take as a formula (it
// starts with =, +, -, @, a tab or a carriage return and is not a plain
// number) gets a leading apostrophe, so opening the file runs nothing.
std::string csvTextField(const std::string& text);

}  // namespace vandra::exporting
