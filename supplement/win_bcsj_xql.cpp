#include "win_bcsj_xql.h"

namespace vandra {

win_bcsj_xql::win_bcsj_xql() : ui::Window(QStringLiteral("win_bcsj_xql")) { setup(QStringLiteral("补充镶嵌类窗口"), 4690, 2948); }

}  // namespace vandra
