#pragma once
// The two file writers behind exportView (export_file.h).
#include <string>

#include "runtime/engine/dataview.h"
#include "runtime/export/export_file.h"

namespace vandra::exporting {

ExportOutcome writeXlsx(const engine::DataView& view, const std::string& path, const std::string& sheetName,
                        const engine::WorkProgress& progress);
ExportOutcome writeCsv(const engine::DataView& view, const std::string& path, const engine::WorkProgress& progress);

// Reports every 1,000th row; false once the handler asks to stop.
inline bool rowWritten(const engine::WorkProgress& progress, long row, long rows) {
    return row % 1000 != 0 || engine::report(progress, row, rows);
}

inline ExportOutcome cancelledExport() { return {false, true, "已取消"}; }

}  // namespace vandra::exporting
