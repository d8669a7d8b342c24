/*
 * Picks the output format from the file name and hands the export to the CSV or workbook writer.
 */
#include "runtime/export/export_file.h"

#include <algorithm>
#include <cctype>

#include "runtime/export/writers.h"

namespace vandra::exporting {

Format formatOf(const std::string& path) {
    // A name shorter than four characters cannot end in ".csv", so it is a workbook.
    if (path.size() < 4) return Format::Xlsx;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return end == ".csv" ? Format::Csv : Format::Xlsx;
}

ExportOutcome exportView(const engine::DataView& view, const std::string& path, Format format,
                         const std::string& sheetName, const engine::WorkProgress& progress) {
    return format == Format::Csv ? writeCsv(view, path, progress) : writeXlsx(view, path, sheetName, progress);
}

}  // namespace vandra::exporting
