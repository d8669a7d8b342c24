/*
 * Routes the report and repricing check through admin::allowed with the ViewCosts right.
 */
#include "admin/reports/report_rights.h"

#include <QString>

#include "admin/rights.h"

namespace vandra::reports {

bool mayReadReports(QWidget* window) {
    return admin::allowed(window, admin::Right::ViewCosts, QStringLiteral("查看报表和重新定价"));
}

}  // namespace vandra::reports
