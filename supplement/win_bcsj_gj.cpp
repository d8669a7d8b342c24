#include "win_bcsj_gj.h"

namespace vandra {

win_bcsj_gj::win_bcsj_gj() : ui::Window(QStringLiteral("win_bcsj_gj")) { setup(QStringLiteral("补充挂件类窗口"), 4690, 2948); }

}  // namespace vandra
