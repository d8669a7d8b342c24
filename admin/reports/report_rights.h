#pragma once
// Who may see the owner's figures. Reports show costs and profit, and the
// day's gold price reprices the stock: both are the owner's. Each window
// asks here before it shows or changes anything, so the rule lives in one
// place.
class QWidget;

namespace vandra::reports {

// Whether the operator at `window` may read reports with costs and profit,
// and set the day's gold price and reprice from it. Without operators
// everyone may.
bool mayReadReports(QWidget* window);

}  // namespace vandra::reports
