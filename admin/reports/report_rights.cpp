#include "admin/reports/report_rights.h"

namespace vandra::reports {

bool mayReadReports(QWidget*) { return true; }

}  // namespace vandra::reports
