#include "win_zsjs.h"

namespace vandra {

win_zsjs::win_zsjs() : ui::Window(QStringLiteral("win_zsjs")) { setup(QStringLiteral("钻石接收窗口"), 4690, 2948); }

}  // namespace vandra
