/*
 * Restoring is allowed only when the rights check grants Right::Restore for this window.
 */
#include "admin/backup/restore_right.h"

#include <QString>

#include "admin/rights.h"

namespace vandra::admin {

bool mayRestore(QWidget* window) { return allowed(window, Right::Restore, QStringLiteral("恢复备份")); }

}  // namespace vandra::admin
