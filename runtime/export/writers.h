#pragma once
// The two file writers behind exportView (export_file.h).
#include <string>

#include "engine/dataview.h"
#include "export/export_file.h"

namespace vandra::exporting {

ExportOutcome writeXlsx(const engine::DataView& view, const std::string& path, const std::string& sheetName);
ExportOutcome writeCsv(const engine::DataView& view, const std::string& path);

}  // namespace vandra::exporting
