/*
 * Declares the pendant-item window, whose constructor builds all its controls.
 */
#pragma once
#include "ui/window.h"

namespace vandra {

class win_bcsj_gj : public ui::Window {
    Q_OBJECT
public:
    win_bcsj_gj();
};

}  // namespace vandra
