#pragma once
// The stock search and the grid export, beside a plain SELECT of the same rows,
// and stock-take scans beside the plain statements of a scan.
namespace vandra::bench {

// Runs over the inlaid items the reception workloads left (`rows` of them),
// half of them moved to the pendant table first. False on a failure (told on stderr).
bool benchStock(long rows);

}  // namespace vandra::bench
