#pragma once
// Selling at the counter and the day's sales, beside the raw driver.
namespace vandra::bench {

// Sells priced, unsold items the earlier workloads left (`rows` of them, over
// both item tables), then reads the day's sales over `rows` sales. False on a
// failure (told on stderr).
bool benchSales(long rows);

}  // namespace vandra::bench
