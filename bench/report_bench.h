#pragma once
// The owner's reports and the day's repricing at the benchmark's size.
namespace vandra::bench {
bool benchReports(long rows);
// The reports and the repricing alone, on a fresh database holding `items`
// items and a tenth as many sales, seeded in bulk (report_seed.h).
bool benchReportsAlone(long items);
}
