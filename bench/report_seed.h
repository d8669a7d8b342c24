#pragma once
// Stock and sales at the reports' full size, written by the database itself
// (INSERT … SELECT over a counted series) rather than through any window, so
// that a million items take seconds: the reports are what is measured.
namespace vandra::bench {

// Fills the empty database behind sqlca with `items` items, half in each
// item table, a tenth of them sold by one sale each (so `items` / 10 sales
// with their lines and audit rows, by four operators), one sale in fifty
// taken back, over two years of days. False, the driver's text printed, on
// a failure.
bool seedReportData(long items);

}  // namespace vandra::bench
