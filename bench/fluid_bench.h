#pragma once
// The inlaid supplement window shown with every item the other workloads left:
// how long an operator waits to see the last row, a whole column replaced and
// the totals line after one cell changes.
namespace vandra::bench {

// False on a failure (told on stderr).
bool benchFluidGrid(long rows);

}  // namespace vandra::bench
