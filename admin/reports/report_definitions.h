#pragma once
// The read-only grid definitions of the owner's reports, registered with
// the engine beside the model's own. Their rows come from the report
// queries (stock_reports.h, sales_report.h); they are never saved.
namespace vandra::reports {

inline constexpr const char* kStockSummary = "report_kchz";
inline constexpr const char* kStockAge = "report_kl";
inline constexpr const char* kSlowItems = "report_kl_mx";
inline constexpr const char* kSalesSummary = "report_xstj";

// Registers them; calling it again does nothing.
void registerReportDefinitions();

}  // namespace vandra::reports
