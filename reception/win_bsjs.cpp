#include "win_bsjs.h"

namespace vandra {

win_bsjs::win_bsjs() : ui::Window(QStringLiteral("win_bsjs")) { setup(QStringLiteral("宝石接收窗口"), 4681, 2948); }

}  // namespace vandra
