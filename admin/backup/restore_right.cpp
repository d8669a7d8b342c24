#include "admin/backup/restore_right.h"

namespace vandra::admin {

// Without operators everyone at the keyboard is the owner.
bool mayRestore(QWidget*) { return true; }

}  // namespace vandra::admin
