/*
 * Declares the window class whose constructor lays out and wires its controls.
 */
#pragma once
#include "ui/window.h"

namespace vandra {

class win_zsjs : public ui::Window {
    Q_OBJECT
public:
    win_zsjs();
};

}  // namespace vandra
