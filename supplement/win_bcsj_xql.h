#pragma once
#include "ui/window.h"

namespace vandra {

class win_bcsj_xql : public ui::Window {
    Q_OBJECT
public:
    win_bcsj_xql();
};

}  // namespace vandra
