#pragma once
// The owner's reports and the day's repricing at the benchmark's size.
namespace vandra::bench {
bool benchReports(long rows);
}
