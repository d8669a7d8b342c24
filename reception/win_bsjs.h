#pragma once
#include "ui/window.h"

namespace vandra {

class win_bsjs : public ui::Window {
    Q_OBJECT
public:
    win_bsjs();
};

}  // namespace vandra
